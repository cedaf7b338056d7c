/*
 * Turns breakpoints into a level that can be read at any time, in any order of calls. The
 * constructor sorts the points by time, and at() relies on that order to stop at the first segment
 * that reaches the asked time. Outside the points the nearest end level holds.
 */
#include "tools/sound_synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace tools::sound_synth {

Envelope::Envelope(std::vector<Point> points, float curve) : points_(std::move(points)), curve_(curve) {
  std::stable_sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
}

Envelope Envelope::adsr(double attack, double decay, float sustain, double releaseAt, double release) {
  // A release asked for before the decay ends waits for it; otherwise sorting would put that point
  // ahead of the sustain point.
  releaseAt = std::max(releaseAt, attack + decay);
  return Envelope({{0.0, 0.0f}, {attack, 1.0f}, {attack + decay, sustain}, {releaseAt, sustain},
                   {releaseAt + release, 0.0f}},
                  2.0f);
}

Envelope Envelope::hit(double attack, double decay) {
  return Envelope({{0.0, 0.0f}, {attack, 1.0f}, {attack + decay, 0.0f}}, 3.0f);
}

float Envelope::at(double time) const {
  if (points_.empty()) return 0.0f;
  if (time <= points_.front().time) return points_.front().level;
  for (size_t i = 1; i < points_.size(); ++i) {
    const Point& b = points_[i];
    if (time > b.time) continue;
    const Point& a = points_[i - 1];
    double span = b.time - a.time;
    double t = span > 0.0 ? (time - a.time) / span : 1.0;
    // Falling segments bend towards the end level early; rising ones stay straight.
    if (b.level < a.level && curve_ != 1.0f) t = 1.0 - std::pow(1.0 - t, curve_);
    // Halfway down from 1 to 0 with curve 2, t is 0.75 and the level 0.25.
    return static_cast<float>(a.level + (b.level - a.level) * t);
  }
  return points_.back().level;
}

}  // namespace tools::sound_synth
