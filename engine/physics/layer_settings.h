#pragma once
// The layer names and the layer collision matrix as content sets them
// (content/Settings/layers.json), loaded once at start.
#include <filesystem>

namespace engine::physics {

class LayerSettings {
 public:
  // Names the layers (the built-in names stay unless the file renames them) and sets which
  // layers ignore each other. False, with a log line, when the file is missing or malformed;
  // the built-in names and a matrix where everything collides stay then.
  static bool load(const std::filesystem::path& file);
  // Reads "Settings/layers.json" from the first content root that has it.
  static bool loadFromContent();
};

}  // namespace engine::physics
