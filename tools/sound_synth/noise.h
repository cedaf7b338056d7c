#pragma once
// Noise from a fixed seed, so every run makes the same sounds: white, pink and brown.
#include <cstdint>
#include <random>

namespace tools::sound_synth {

class Noise {
 public:
  explicit Noise(uint32_t seed) : engine_(seed) {}

  // 0..1
  double uniform() { return static_cast<double>(engine_() >> 5) / 134217728.0; }
  // -1..1
  float white() { return static_cast<float>(uniform() * 2.0 - 1.0); }
  // About -1..1, falling 3 dB an octave.
  float pink() {
    float w = white();
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
  }
  // About -1..1, falling 6 dB an octave.
  float brown() {
    brown_ = 0.996f * brown_ + 0.06f * white();
    return brown_;
  }

 private:
  std::mt19937 engine_;
  float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

}  // namespace tools::sound_synth
