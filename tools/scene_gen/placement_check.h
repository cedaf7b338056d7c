#pragma once
// Checks where a track puts things before any route is planned: the car parked in every parking
// zone, the middle of every gate, every cone, every secret card and every parked car stand clear
// of the walls, pillars, kerbs, lamp posts and the parked cars; the car's start stands on a floor
// of its level, clear of everything solid, with room above it for the car.
#include <string>
#include <vector>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/track.h"

namespace scene_gen {

class PlacementCheck {
 public:
  PlacementCheck(const Building& building, const CarGeometry& car) : building_(building), car_(car) {}

  // One line per problem, naming the zone, parked car or start and what it stands in.
  std::vector<std::string> check(const Track& track) const;

 private:
  // The car's outline in plan with its root at `root`.
  Obstacle outline(const Pose& root) const;
  // The fixed obstacles on the level whose floor is at `ground` (no parked cars).
  std::vector<Obstacle> fixedAt(float ground) const;
  void checkZones(const Track& track, std::vector<std::string>& problems) const;
  void checkParkedCars(const Track& track, std::vector<std::string>& problems) const;
  void checkStart(const Track& track, std::vector<std::string>& problems) const;
  void checkProps(const Track& track, std::vector<std::string>& problems) const;
  std::vector<Obstacle> parkedCars(const Track& track) const;

  const Building& building_;
  CarGeometry car_;
};

}  // namespace scene_gen
