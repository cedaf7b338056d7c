#pragma once
// One run of the scene generator: reads the compact sources of a location (its building, its
// tracks and the mission interface), plans and checks every track's reference route, and writes
// the scene file and the building's meshes into the generated content.
#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "tools/scene_gen/car_geometry.h"
#include "tools/scene_gen/track.h"

namespace scene_gen {

class SceneGenerator {
 public:
  struct Options {
    std::filesystem::path content;  // the sources' content folder
    std::filesystem::path out;      // the generated content folder
    std::string tracks = "tracks/carpark_common.json";
  };

  explicit SceneGenerator(Options options) : options_(std::move(options)) {}

  // 0 when the scene was written; 1 (with the reasons on `log`) when a source is unusable or a
  // route fails its checks. One line per track reports its route.
  int run(std::ostream& log) const;

 private:
  CarGeometry readCar(const nlohmann::json& source, std::ostream& log) const;
  void keepPlaceableParkedCars(Track& track, std::ostream& log) const;

  Options options_;
};

}  // namespace scene_gen
