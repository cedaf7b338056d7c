#pragma once
// One run of the scene generator for a scene of the canal district ("Channel_A" and its
// neighbours): its twelve tracks are two for every car in catalogue order, each laid out and
// checked for its own car; the scene carries the district's streets, water, house fronts,
// viaducts and tunnel, its street lamps and the sun effect.
#include <ostream>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/district.h"
#include "tools/scene_gen/scene_generator.h"

namespace scene_gen {

class DistrictGenerator {
 public:
  DistrictGenerator(SceneGenerator::Options options, nlohmann::json source)
      : options_(std::move(options)), source_(std::move(source)) {}

  // 0 when the scene was written; 1 with the reasons on `log`.
  int run(std::ostream& log) const;

  // The catalogue's mission index of the scene's first mission: its prefix's first mission.
  static int firstMission(const std::string& prefix);

 private:
  CarGeometry carOf(int car, std::ostream& log) const;
  void keepPlaceableParkedCars(Track& track, std::ostream& log) const;
  std::vector<std::string> roofProblems(const Track& track, const District& district, const CarGeometry& car) const;
  nlohmann::json lampObjects(const District& district) const;
  nlohmann::json waterObject(const std::string& scene) const;
  nlohmann::json sunObject() const;

  SceneGenerator::Options options_;
  nlohmann::json source_;
};

}  // namespace scene_gen
