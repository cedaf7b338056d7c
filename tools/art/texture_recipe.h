#pragma once
// One procedural texture as content/art/textures.json describes it: what to paint and with what.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/art/rgba.h"

namespace tools::art {

struct TextureRecipe {
  std::string resource;  // "Textures/asphalt": written as <root>/Textures/asphalt.png
  std::string kind;      // which painter makes it
  int width = 0;
  int height = 0;
  uint32_t seed = 1;
  bool alpha = false;    // false: written without an alpha channel
  std::map<std::string, Rgba> colors;
  std::map<std::string, double> params;

  // A named colour; a recipe that lacks one its painter needs is a content error (throws).
  Rgba color(const std::string& key) const;
  double param(const std::string& key, double fallback) const;

  // Every recipe of the file, in file order. Throws with the file name on malformed content.
  static std::vector<TextureRecipe> loadAll(const std::filesystem::path& file);
  static TextureRecipe find(const std::vector<TextureRecipe>& recipes, const std::string& resource);
};

}  // namespace tools::art
