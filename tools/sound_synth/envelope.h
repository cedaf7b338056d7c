#pragma once
// A loudness (or any) curve over time through breakpoints; between two points it moves
// linearly, or faster at first for a `curve` above 1 (natural decays).
#include <vector>

namespace tools::sound_synth {

class Envelope {
 public:
  struct Point {
    double time;
    float level;
  };

  explicit Envelope(std::vector<Point> points, float curve = 1.0f);
  // Attack to 1, decay to `sustain`, held until `release` starts, then down to 0.
  static Envelope adsr(double attack, double decay, float sustain, double releaseAt, double release);
  // A quick rise to 1 and a long fall to 0.
  static Envelope hit(double attack, double decay);

  float at(double time) const;
  double end() const { return points_.empty() ? 0.0 : points_.back().time; }

 private:
  std::vector<Point> points_;
  float curve_;
};

}  // namespace tools::sound_synth
