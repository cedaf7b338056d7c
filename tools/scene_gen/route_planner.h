#pragma once
// Turns a track's route legs into the reference route the autopilot follows: the path of the
// middle of the rear axle, straight runs joined by circular fillets, sampled densely, each
// point with its direction of travel, a target speed (slow in bends and into stops) and the
// stops: at the end of every leg, in the parking zone when the leg leads into one.
#include <string>
#include <vector>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/track.h"

namespace scene_gen {

struct RoutePoint {
  Vector3 position;  // the rear axle's middle, on the ground
  Vector2 tangent;   // the way the car moves here
  bool reverse = false;
  float speed = 0.0f;     // m/s
  float curvature = 0.0f;  // 1/m, of the path
  bool stop = false;       // the car stops here (end of a leg)
  int zone = 0;            // the parking zone the stop is in, 0 for none
  std::string level;
};

struct RoutePlan {
  std::vector<RoutePoint> points;
  // Seconds of driving the speed profile asks for, without the waits in the zones.
  float drivingTime = 0.0f;
};

class RoutePlanner {
 public:
  struct Limits {
    float forwardSpeed = 5.5f;
    float reverseSpeed = 2.0f;
    float lateralAccel = 1.8f;  // m/s^2 in bends
    float accel = 1.4f;
    float decel = 1.6f;
    float creepSpeed = 0.9f;     // the last metres before a stop
    float creepDistance = 2.0f;
    float minimumSpeed = 0.5f;
    float spacing = 0.25f;       // metres between points
  };

  RoutePlanner(const Building& building, const CarGeometry& car) : RoutePlanner(building, car, Limits{}) {}
  RoutePlanner(const Building& building, const CarGeometry& car, Limits limits);

  // Throws std::runtime_error naming the track and leg when a leg cannot be driven: it starts
  // off the car's heading, a fillet does not fit between its neighbours, a radius is tighter
  // than the car can turn, or a leg leads into a parking zone that is not there.
  RoutePlan plan(const Track& track) const;

 private:
  struct Piece;
  std::vector<Piece> fillet(const std::vector<Vector2>& pts, const std::vector<float>& radii,
                            const std::string& where) const;
  void sample(const std::vector<Piece>& pieces, bool reverse, std::vector<RoutePoint>& out) const;
  void profile(std::vector<RoutePoint>& leg, float cruise, bool intoZone) const;
  void assignLevels(std::vector<RoutePoint>& points, const std::string& startLevel) const;

  const Building& building_;
  CarGeometry car_;
  Limits limits_;
};

}  // namespace scene_gen
