/*
 * Turns a frequency and a Q into five normalised coefficients, then runs samples through them with
 * two state values. The setters replace the coefficients alone, which is why they can be called
 * between samples. Samples must arrive in order, and separate signals need separate instances.
 */
#pragma once
// A two-pole filter (low-pass, high-pass, band-pass, peak) after the usual audio cookbook
// formulas. Its settings may change from sample to sample (sweeps) without losing its state.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sound_synth/sound.h"

namespace tools::sound_synth {

class Biquad {
 public:
  static Biquad lowpass(double hz, double q = std::numbers::sqrt2 / 2) {
    Biquad b;
    b.setLowpass(hz, q);
    return b;
  }
  static Biquad highpass(double hz, double q = std::numbers::sqrt2 / 2) {
    Biquad b;
    b.setHighpass(hz, q);
    return b;
  }
  static Biquad bandpass(double hz, double q) {
    Biquad b;
    b.setBandpass(hz, q);
    return b;
  }
  static Biquad peak(double hz, double q, double gainDb) {
    Biquad b;
    b.setPeak(hz, q, gainDb);
    return b;
  }

  void setLowpass(double hz, double q) {
    Shape s(hz, q);
    set((1 - s.cosw) / 2, 1 - s.cosw, (1 - s.cosw) / 2, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
  }
  void setHighpass(double hz, double q) {
    Shape s(hz, q);
    set((1 + s.cosw) / 2, -(1 + s.cosw), (1 + s.cosw) / 2, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
  }
  // Peak gain 1 at `hz`.
  void setBandpass(double hz, double q) {
    Shape s(hz, q);
    set(s.alpha, 0, -s.alpha, 1 + s.alpha, -2 * s.cosw, 1 - s.alpha);
  }
  // The square root of the gain goes into both numerator and denominator: 3 dB gives a = 1.189 and
  // a centre gain of a * a = 1.413. 0 dB changes nothing.
  void setPeak(double hz, double q, double gainDb) {
    Shape s(hz, q);
    double a = std::pow(10.0, gainDb / 40.0);
    set(1 + s.alpha * a, -2 * s.cosw, 1 - s.alpha * a, 1 + s.alpha / a, -2 * s.cosw, 1 - s.alpha / a);
  }

  float process(float x) {
    double y = b0_ * x + z1_;
    // z1_ needs the old z2_, so it is updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }
  // Filters one channel of a sound in place.
  void apply(Sound& sound, int channel = 0) {
    for (int f = 0; f < sound.frames(); ++f) sound.at(f, channel) = process(sound.at(f, channel));
  }

 private:
  struct Shape {
    Shape(double hz, double q) {
      // The clamp keeps w between 0 and pi, so sin(w) and alpha stay positive; the floor on q
      // prevents a division by zero.
      double w = 2.0 * std::numbers::pi * std::clamp(hz, 10.0, Sound::kRate * 0.45) / Sound::kRate;
      cosw = std::cos(w);
      alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    }
    double cosw;
    double alpha;
  };
  void set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
  }

  // The defaults pass the input through unchanged until a setter is called.
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace tools::sound_synth
