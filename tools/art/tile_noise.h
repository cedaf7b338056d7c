#pragma once
// Seeded gradient noise on a lattice that wraps, so every texture made from it tiles.
#include <cstdint>

namespace tools::art {

class TileNoise {
 public:
  explicit TileNoise(uint32_t seed) : seed_(seed) {}

  // A well-mixed hash of the inputs, as a number in 0..1 (used for per-cell randomness too).
  static double hash01(uint32_t a, uint32_t b, uint32_t c, uint32_t d = 0);

  // Gradient noise, roughly -1..1, at lattice coordinates (x, y); the lattice repeats every
  // `periodX` by `periodY` cells. `layer` picks an independent noise field.
  double gradient(double x, double y, int periodX, int periodY, uint32_t layer = 0) const;

  // Sum of `octaves` layers at (u, v) in 0..1 texture space, starting at `cellsX` by `cellsY`
  // lattice cells across the texture and doubling each octave; amplitudes fall by `gain`.
  // Normalised to roughly -1..1. Tiles over the unit square.
  double fbm(double u, double v, int cellsX, int cellsY, int octaves, double gain = 0.5,
             uint32_t layer = 0) const;

 private:
  double corner(int ix, int iy, double dx, double dy, uint32_t layer) const;

  uint32_t seed_;
};

}  // namespace tools::art
