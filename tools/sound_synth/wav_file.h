#pragma once
// Writes sounds as 16-bit PCM WAV files (libsndfile).
#include <filesystem>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

class WavFile {
 public:
  // False when the file cannot be written.
  static bool write(const std::filesystem::path& file, const Sound& sound);
};

}  // namespace tools::sound_synth
