#pragma once
// Checks a reference route against the car park before the scene is written: the car's outline,
// carried along the route, keeps its distance from every wall, pillar, kerb, lamp post, parked
// car and cone; the body passes every gate close to its middle, in the zones' order; every stop
// in a parking zone meets the zone's two points. Also estimates how long the route takes.
#include <string>
#include <vector>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/route_planner.h"
#include "tools/scene_gen/track.h"

namespace scene_gen {

struct RouteReport {
  float clearance = 1e9f;   // the closest the car comes to anything, metres
  std::string closest;      // what that was, and where
  float gateMiss = 0.0f;    // the largest distance from a gate's middle
  float estimatedTime = 0.0f;  // seconds, with the waits in the parking zones
  std::vector<std::string> problems;
};

class SweptPathCheck {
 public:
  struct Margins {
    float clearance = 0.35f;  // from anything solid
    float gate = 0.5f;        // from a gate's middle
    float alignment = 0.03f;  // of a stop against a zone's points
    float zoneWait = 3.4f;    // seconds held in a parking zone
    float shiftWait = 0.9f;   // seconds for a stop to change direction
  };

  SweptPathCheck(const Building& building, const CarGeometry& car) : SweptPathCheck(building, car, Margins{}) {}
  SweptPathCheck(const Building& building, const CarGeometry& car, Margins margins);

  RouteReport check(const Track& track, const RoutePlan& plan) const;

  // The car's outline in plan when its rear axle's middle is at `rearAxle` and it faces `heading`.
  Obstacle outline(Vector2 rearAxle, Vector2 heading) const;
  // The distance between two outlines in plan, 0 when they overlap.
  static float distance(const Obstacle& a, const Obstacle& b);

 private:
  std::vector<Obstacle> obstaclesFor(const Track& track) const;
  void checkClearance(const Track& track, const RoutePlan& plan, RouteReport& report) const;
  void checkZones(const Track& track, const RoutePlan& plan, RouteReport& report) const;

  const Building& building_;
  CarGeometry car_;
  Margins margins_;
};

}  // namespace scene_gen
