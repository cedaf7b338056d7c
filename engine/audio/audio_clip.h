#pragma once
// A sound in memory: 16-bit samples (channels interleaved) at a sampling frequency, loaded from
// WAV or OGG files ("Sounds/engine_idle_loop") or made in code from samples in -1..1.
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
  // Reads a WAV or OGG file, or says why the file is unusable.
  static core::Result<std::shared_ptr<AudioClip>> loadFile(const std::filesystem::path& file);
  // Lets scene::Resources load clips by path from ".wav" and ".ogg" files.
  static void registerLoader();

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int samples() const { return samples_; }
  // Seconds.
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
  // Full scale is 32767.
  const std::vector<int16_t>& data() const { return data_; }
  float sample(int frame, int channel) const {
    return static_cast<float>(data_[static_cast<size_t>(frame) * channels_ + channel]) * (1.0f / 32767.0f);
  }

 private:
  std::vector<int16_t> data_;
  int channels_;
  int frequency_;
  int samples_;
};

}  // namespace engine::audio
