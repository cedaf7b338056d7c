#pragma once
// Small shaping functions the texture painters share (edges, bands, anti-aliased coverage).
#include <algorithm>
#include <cmath>

namespace tools::art {

struct Shading {
  static double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

  static double smoothstep(double edge0, double edge1, double x) {
    double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
  }

  // Pixel coverage of a band of half-width `halfWidth` (pixels) at distance `distance`
  // (pixels) from its centre line: 1 inside, 0 outside, a one-pixel soft edge between.
  static double band(double distance, double halfWidth) {
    return clamp01(halfWidth - std::abs(distance) + 0.5);
  }

  // Distance, in the same units as `x`, to the nearest multiple of `period` (wraps).
  static double toNearestMultiple(double x, double period) {
    double m = std::fmod(x, period);
    if (m < 0) m += period;
    return std::min(m, period - m);
  }

  static double gauss(double x, double sigma) { return std::exp(-0.5 * (x * x) / (sigma * sigma)); }
};

}  // namespace tools::art
