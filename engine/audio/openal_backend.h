#pragma once
// Plays the sources through OpenAL: on the default sound device, or on a loopback device that
// mixes each frame's sound into memory (deterministic; for headless runs and tests).
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine::audio {

class OpenAlBackend : public AudioBackend {
 public:
  enum class Device { Default, Loopback };

  // Null when the device cannot be opened.
  static std::unique_ptr<OpenAlBackend> open(Device device, int frequency = 44100);
  ~OpenAlBackend() override;

  std::string_view name() const override;
  void beginSync(float masterVolume) override;
  void syncVoice(uint64_t key, const VoiceState& voice) override;
  void endSync(float seconds) override;
  void setPaused(bool paused) override;

  // Loopback only: the stereo frames (left, right interleaved) mixed at the end of the last
  // round, as many as its real time asked for.
  const std::vector<float>& lastMix() const;
  int frequency() const;

  struct Impl;

 private:
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio
