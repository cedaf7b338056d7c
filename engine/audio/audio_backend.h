#pragma once
// What plays the sources: a sound device, a device that mixes into memory, or nothing. The audio
// system keeps the playback positions itself and, once per frame, hands the backend the master
// volume and the state of every source; the backend makes its voices follow.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/vector3.h"

namespace engine::audio {

// One source as the backend should play it.
struct VoiceState {
  std::shared_ptr<AudioClip> clip;
  AudioSource::State state = AudioSource::State::Stopped;
  double time = 0.0;   // playback position in seconds
  uint32_t cue = 0;    // a new value means: start again at `time`
  float gain = 1.0f;   // volume with mute and distance applied (not the master volume)
  float pitch = 1.0f;  // 0 or more
  bool loop = false;
  // Where the sound comes from, seen from the listener (x right, y up, z ahead), of length 0
  // (centred, 2D) to 1 (fully 3D).
  core::Vector3 direction;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // One frame's round: the master volume, every live source by a key of its own, then the end
  // of the round, after `seconds` of real time. Voices not named in a round are released.
  virtual void beginSync(float masterVolume) = 0;
  virtual void syncVoice(uint64_t key, const VoiceState& voice) = 0;
  virtual void endSync(float seconds) = 0;

  // Holds every voice (the application is paused) or lets them go on.
  virtual void setPaused(bool paused) = 0;
};

}  // namespace engine::audio
