/*
 * Tracks each source's playback state and position by arithmetic alone, without touching a sound
 * device. advance() moves the clock, while cue_ changes whenever the position jumps, telling the
 * backend to start its voice again. Sources list themselves in a shared registry of raw pointers
 * from construction to destruction, enabled or not.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"

namespace engine::audio {
namespace {

std::vector<AudioSource*>& registry() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

AudioSource::AudioSource() { registry().push_back(this); }

AudioSource::~AudioSource() { std::erase(registry(), this); }

const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

void AudioSource::registerType() {
  core::registerComponent<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance);
}

void AudioSource::play() {
  if (!clip || clip->samples() == 0) return;
  // A playing source restarts from the beginning; a paused or stopped one starts at time_, which
  // setTime() may have moved.
  restartAt(state_ == State::Playing ? 0.0 : time_);
}

void AudioSource::restartAt(double seconds) {
  // A position at or past the end wraps to 0 rather than being clamped to the last frame.
  time_ = seconds < clip->length() ? std::max(seconds, 0.0) : 0.0;
  heard_ = 0.0;
  state_ = State::Playing;
  ++cue_;
}

void AudioSource::pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stop() {
  state_ = State::Stopped;
  time_ = 0.0;
  heard_ = 0.0;
  ++cue_;
}

void AudioSource::setTime(float seconds) {
  if (!clip || clip->samples() == 0) {
    time_ = 0.0;
  } else {
    // The last frame's start is the limit: 44100 frames at 44100 Hz allow up to 44099/44100 s.
    double last = static_cast<double>(clip->samples() - 1) / clip->frequency();
    time_ = std::clamp(static_cast<double>(seconds), 0.0, last);
  }
  ++cue_;
}

void AudioSource::advance(double seconds) {
  if (state_ != State::Playing) return;
  if (!clip || clip->samples() == 0) {
    stop();
    return;
  }
  double step = seconds * std::max(pitch, 0.0f);
  time_ += step;
  heard_ += step;
  double length = static_cast<double>(clip->samples()) / clip->frequency();
  if (time_ < length) return;
  if (loop) {
    // Keeps the overshoot: 2.1 s in a 2 s clip continues at 0.1 s. cue_ stays unchanged, so the
    // voice is not restarted.
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

void AudioSource::getOutputData(float* samples, int count, int channel) const {
  if (!samples || count <= 0) return;
  std::fill(samples, samples + count, 0.0f);
  if (state_ != State::Playing || mute || !clip || channel < 0 || channel >= clip->channels()) return;
  const int frames = clip->samples();
  const double rate = clip->frequency();
  const double now = time_ * rate;
  const double heard = heard_ * rate;
  const double step = std::max(pitch, 0.0f);
  const float gain = std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
  // Fills backwards from the newest sample, stepping by the pitch in clip frames: at frame 500
  // with pitch 2, the last two values come from frames 498 and 496.
  for (int k = 1; k <= count; ++k) {
    double back = k * step;
    // Stops at what has been played since the last start, leaving older entries at zero.
    if (back > heard + 1e-6) break;
    auto frame = static_cast<long long>(std::floor(now - back + 1e-9));
    if (frame < 0) {
      if (!loop) break;
      // Wraps into the previous pass of the loop: frame -3 of a 100-frame clip becomes 97.
      frame = ((frame % frames) + frames) % frames;
    }
    samples[count - k] = clip->sample(static_cast<int>(frame % frames), channel) * gain;
  }
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine::audio
