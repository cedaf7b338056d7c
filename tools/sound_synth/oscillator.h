#pragma once
// A phase that runs at a given frequency, read as sine, band-limited saw or square, or triangle.
// Each call moves it on by one sample.
#include <cmath>
#include <numbers>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase - std::floor(phase)) {}

  float sine(double hz) { return static_cast<float>(std::sin(2.0 * std::numbers::pi * advance(hz))); }
  float saw(double hz) {
    double dt = step(hz);
    double t = advance(hz);
    return static_cast<float>(2.0 * t - 1.0 - blep(t, dt));
  }
  float square(double hz, double width = 0.5) {
    double dt = step(hz);
    double t = advance(hz);
    double second = t + (1.0 - width);
    second -= std::floor(second);
    return static_cast<float>((t < width ? 1.0 : -1.0) + blep(t, dt) - blep(second, dt));
  }
  float triangle(double hz) {
    double t = advance(hz);
    return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
  }
  double phase() const { return phase_; }

 private:
  static double step(double hz) { return std::abs(hz) / Sound::kRate; }
  // Returns the phase of this sample, then moves on.
  double advance(double hz) {
    double now = phase_;
    phase_ += hz / Sound::kRate;
    phase_ -= std::floor(phase_);
    return now;
  }
  // The polynomial correction that takes the aliasing out of a jump at phase 0.
  static double blep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
      t = (t - 1.0) / dt;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  }

  double phase_;
};

}  // namespace tools::sound_synth
