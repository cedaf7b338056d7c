#pragma once
// Writes the tutorial scene: the car park of a mission scene (whose meshes it uses, so they are
// not written twice) with the tutorial's own objects from their source, and no tracks.
#include <filesystem>
#include <ostream>
#include <string>

namespace scene_gen {

class TutorialSceneGenerator {
 public:
  struct Options {
    std::filesystem::path content;  // the sources' content folder
    std::filesystem::path out;      // the generated content folder
    std::string source = "tracks/tutorial_carpark.json";
  };

  explicit TutorialSceneGenerator(Options options) : options_(std::move(options)) {}

  // 0 when the scene was written; 1 (with the reason on `log`) when a source is unusable.
  int run(std::ostream& log) const;

 private:
  Options options_;
};

}  // namespace scene_gen
