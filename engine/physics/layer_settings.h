#pragma once
// The layer names and the layer collision matrix as content sets them
// (content/Settings/layers.json), loaded once at start:
//   {"layers": {"8": "chassie", ...}, "ignoredCollisions": [["chassie", "HitObstacle"], ...]}
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine::physics {

class LayerSettings {
 public:
  // Names the layers (the built-in names stay unless the file renames them) and sets which
  // layers ignore each other. An entry that is not a layer from 0 to 31 or a pair of known
  // layer names is logged and skipped. Fails when the file is missing or no JSON object; the
  // built-in names and a matrix where everything collides stay then.
  static core::Status load(const std::filesystem::path& file, const std::string& label = "Settings/layers.json");
  // Reads "Settings/layers.json" from the first content root that has it; a failure is logged
  // and the game goes on with the built-in layers.
  static void loadFromContent();
};

}  // namespace engine::physics
