#pragma once
// A sound player on a game object: plays its clip in 2D or in 3D (spatialBlend), loops, pauses,
// and tells where it is in the clip and what it has just played. Sources play in real time (the
// unscaled frame time), the same in every audio backend: the audio system advances them once per
// frame by that time times the pitch, and the backend follows.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSource : public core::Component {
 public:
  enum class State { Stopped, Playing, Paused };

  AudioSource();
  ~AudioSource() override;
  static void registerType();

  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // heard as 0..1
  float pitch = 1.0f;   // playback speed; below 0 it holds still (no backwards play)
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // 0 plays in 2D, 1 fully in 3D at the object's position
  float minDistance = 1.0f;   // full volume up to here, then falling as minDistance / distance
  float maxDistance = 500.0f;  // no further fall beyond here

  // Starts at time(); a source that is already playing starts again from the beginning.
  void play();
  void pause();
  void unPause();
  // Back to the beginning, silent.
  void stop();
  bool isPlaying() const { return state_ == State::Playing; }
  State state() const { return state_; }

  // Playback position in seconds.
  float time() const { return static_cast<float>(time_); }
  void setTime(float seconds);

  // The latest `count` samples this source put out on `channel` (oldest first): the clip's
  // samples up to the playback position at the current pitch, times volume and the listener's
  // master volume; zeros where it played nothing (stopped, paused, muted, before its start).
  void getOutputData(float* samples, int count, int channel) const;

  void onEnable() override;
  void onDisable() override;

  // For the audio system: moves the position on by `seconds` of real time; a clip that ends
  // stops the source, a looping one wraps.
  void advance(double seconds);
  // Changes whenever the position jumps (a start, a stop, a new time), so a backend knows when
  // to seek rather than play on.
  uint32_t cue() const { return cue_; }
  // Every source that exists, in creation order.
  static const std::vector<AudioSource*>& all();

 private:
  void restartAt(double seconds);

  State state_ = State::Stopped;
  double time_ = 0.0;
  double heard_ = 0.0;  // clip seconds played since the last start, for getOutputData
  uint32_t cue_ = 0;
};

}  // namespace engine::audio
