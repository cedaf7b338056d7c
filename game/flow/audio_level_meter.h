#pragma once
// The loudness of the audio source on its object: every frame, the root mean square of the
// latest 1024 samples the source put out on its first channel (0 for silence).
#include <array>

#include "engine/core/component.h"

namespace game::flow {

class AudioLevelMeter : public engine::core::Component {
 public:
  static constexpr int kSamples = 1024;

  static void registerType();

  float rmsValue = 0.0f;

  void update() override;

 private:
  std::array<float, kSamples> samples_{};
};

}  // namespace game::flow
