/*
 * Builds sine clips with a known loudness, measures samples and gives tests a source on a fresh
 * object. A derived fixture picks its backend by overriding output(), which configure() passes on
 * before prepare() takes the audio system from the runtime.
 */
#pragma once
// Clips and measurements shared by the audio suites, and a fixture with a world, an audio system
// (null backend unless a test brings another) and the master volume at 1.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

// The sample count is truncated: 0.25 s at 44100 Hz gives 11025 samples. The clip is mono.
inline std::shared_ptr<engine::audio::AudioClip> sineClip(float frequency, float seconds, int rate = 44100,
                                                         float amplitude = 1.0f) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
  }
  return engine::audio::AudioClip::create("sine", std::move(samples), 1, rate);
}

// Count is in values, not frames, and a stride of 2 picks one channel out of interleaved stereo.
// With no samples the result is 0 rather than a division by zero.
inline float rms(const float* samples, size_t count, size_t stride = 1) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = 0; i < count; i += stride, ++n) sum += double(samples[i]) * samples[i];
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

class AudioFixture : public WorldFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override { options.audio = output(); }
  void prepare(engine::runtime::Runtime& runtime) override { system_ = &runtime.audio(); }
  virtual engine::audio::AudioOutput output() { return engine::audio::AudioOutput::None; }

  // Returns a pointer owned by the new object; the source is not playing until the test calls
  // play(), as its clip is set after it was added.
  engine::audio::AudioSource* makeSource(std::shared_ptr<engine::audio::AudioClip> clip, bool loop = false) {
    auto* source = engine::core::GameObject::create("speaker")->addComponent<engine::audio::AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }
  float outputRms(const engine::audio::AudioSource& source, int count = 1024, int channel = 0) {
    std::vector<float> out(static_cast<size_t>(count));
    source.getOutputData(out.data(), count, channel);
    return rms(out.data(), out.size());
  }

  engine::audio::AudioSystem* system_ = nullptr;
};

}  // namespace parking::testing
