#pragma once
// Jittered cells (one seed point per grid cell) on a wrapping grid: stones, pebbles, puddles.
#include <cstdint>

namespace tools::art {

class TileCells {
 public:
  struct Hit {
    double nearest = 0;   // distance to the closest seed point, in cell units
    double second = 0;    // distance to the second closest
    uint32_t cell = 0;    // id of the closest point's cell, stable for a given layout
  };

  // `cellsX` by `cellsY` cells across the unit square; `jitter` 0..1 moves points off-centre.
  TileCells(uint32_t seed, int cellsX, int cellsY, double jitter);

  // At (u, v) in 0..1 texture space; wraps over the unit square.
  Hit at(double u, double v) const;

 private:
  uint32_t seed_;
  int cellsX_;
  int cellsY_;
  double jitter_;
};

}  // namespace tools::art
