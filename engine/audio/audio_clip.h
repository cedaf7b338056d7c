#pragma once
// A sound: 16-bit samples (channels interleaved) at a sampling frequency, loaded from WAV or OGG
// files ("Sounds/engine_idle_loop") or made in code from samples in -1..1. A clip read from a file
// knows its length from the file's header and decodes its samples when they are first asked for;
// once a sound device holds them it lets them go, and reads the file again if they are asked for
// later.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/result.h"

namespace engine::audio {

class AudioClip : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  // `interleaved` holds frames of `channels` samples each (clamped to -1..1); a partial last
  // frame is dropped.
  AudioClip(std::vector<float> interleaved, int channels, int frequency);
  AudioClip(std::vector<int16_t> interleaved, int channels, int frequency);

  static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> interleaved, int channels,
                                           int frequency);
  // Opens a WAV or OGG file (its samples are read when first needed), or says why the file is
  // unusable.
  static core::Result<std::shared_ptr<AudioClip>> loadFile(const std::filesystem::path& file);
  // Lets scene::Resources load clips by path from ".wav" and ".ogg" files.
  static void registerLoader();

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int samples() const { return samples_; }
  // Seconds.
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
  // Full scale is 32767; samples() * channels() values.
  const std::vector<int16_t>& data() const;
  float sample(int frame, int channel) const {
    return static_cast<float>(data()[static_cast<size_t>(frame) * channels_ + channel]) * (1.0f / 32767.0f);
  }

  // Frees the samples of a clip read from a file (they can be read again); others keep theirs.
  void releaseSamples();
  bool holdsSamples() const { return !released_; }

 private:
  struct FromFile {};
  AudioClip(FromFile, std::filesystem::path file, int channels, int frequency, int samples);

  mutable std::vector<int16_t> data_;
  int channels_;
  int frequency_;
  int samples_;
  std::filesystem::path file_;  // where the samples come from, if from a file
  mutable bool released_ = false;
};

}  // namespace engine::audio
