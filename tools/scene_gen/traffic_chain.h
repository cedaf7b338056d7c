#pragma once
// A track's traffic as its record gives it ("traffic": [...]): each car's prefab, where it stands,
// its first task, its reaction to a touch, its engine at the start, the start zone that releases
// it and its chain of waypoints with their speed limits and arrival orders. Checks the chains
// against the car park and writes the scene objects of each car.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"

namespace scene_gen {

struct TrafficWaypoint {
  Vector3 at;
  std::string order = "ForwardNext";
  float maxKmh = 12.0f;
  float maxReverseKmh = 6.0f;
  float range = 2.0f;
  float wait = 3.0f;
};

struct TrafficCar {
  std::string prefab;
  std::string level;
  Vector3 position;
  float yaw = 0.0f;
  std::string task = "DriveFwd";
  std::string onContact = "HoldBlink";
  std::string engine = "Off";
  Vector3 zoneCenter;
  Vector3 zoneSize{6.0f, 2.5f, 6.0f};
  std::vector<TrafficWaypoint> waypoints;
};

class TrafficChain {
 public:
  // The cars of one track record; throws std::runtime_error naming the place of a problem.
  static std::vector<TrafficCar> read(const nlohmann::json& track, const Building& building, const std::string& where);

  // One line per problem: a waypoint inside a wall, pillar, kerb or lamp post; a leg of a chain
  // that drives into a parked car (of the building or of the track); a car released by a zone it
  // stands in itself.
  static std::vector<std::string> check(const std::vector<TrafficCar>& cars, const Building& building,
                                        const std::vector<ParkedCar>& trackParked);

  // The group "Traffic_<index>" under the track at `trackPath`: the car, its waypoints and its
  // start zone.
  static nlohmann::json sceneObject(const TrafficCar& car, int index, const std::string& trackPath);

  // Half the width of a traffic car, metres: how far a chain must stay from a parked car.
  static constexpr float kHalfWidth = 1.0f;
};

}  // namespace scene_gen
