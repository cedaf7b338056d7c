/*
 * Measures the loudness of the audio source beside it once per update and publishes it in
 * rmsValue.
 */
#include "game/flow/audio_level_meter.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace game::flow {

void AudioLevelMeter::registerType() {
  engine::core::registerComponent<AudioLevelMeter>("AudioLevelMeter").field("rmsValue", &AudioLevelMeter::rmsValue);
}

void AudioLevelMeter::update() {
  const auto* source = getComponent<engine::audio::AudioSource>();
  if (!source) {
    // Without a source the last level must not linger.
    rmsValue = 0.0f;
    return;
  }
  source->getOutputData(samples_.data(), kSamples, 0);
  double sum = 0.0;
  // Samples alternating between 0.5 and -0.5 sum to 256, which divided by 1024 gives a mean of
  // 0.25 and a level of 0.5.
  for (float s : samples_) sum += static_cast<double>(s) * s;
  rmsValue = static_cast<float>(std::sqrt(sum / kSamples));
}

}  // namespace game::flow
