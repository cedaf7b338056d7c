#pragma once
// Every sound of the game by its resource name (Sounds/<name>): how it is made, whether it loops
// and how loud it may peak.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

struct Recipe {
  std::string name;
  bool loop = false;
  float peakDb = -3.0f;  // the loudest sample, in dBFS
  Sound (*make)() = nullptr;
};

class RecipeBook {
 public:
  static const std::vector<Recipe>& all();
  static const Recipe* find(std::string_view name);
  // Makes the sound at its loudness.
  static Sound make(const Recipe& recipe);
  // Writes 16-bit PCM WAV files <name>.wav into `folder` for the named recipes (all when empty),
  // on up to `threads` threads; returns the names that could not be written.
  static std::vector<std::string> writeAll(const std::filesystem::path& folder, const std::vector<std::string>& names,
                                           int threads);
};

}  // namespace tools::sound_synth
