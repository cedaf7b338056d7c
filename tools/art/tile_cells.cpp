/*
 * Finds the two seed points nearest to a texture position on a grid that wraps; the difference
 * between the two distances falls to zero on the border between two cells.
 */
#include "tools/art/tile_cells.h"

#include <cmath>
#include <limits>

#include "tools/art/tile_noise.h"

namespace tools::art {

TileCells::TileCells(uint32_t seed, int cellsX, int cellsY, double jitter)
    : seed_(seed), cellsX_(cellsX), cellsY_(cellsY), jitter_(jitter) {}

TileCells::Hit TileCells::at(double u, double v) const {
  double x = u * cellsX_, y = v * cellsY_;
  int cx = int(std::floor(x)), cy = int(std::floor(y));
  Hit hit{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0};
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      int gx = cx + ox, gy = cy + oy;
      // In C++ the remainder of a negative number is negative, so the second step brings it into
      // range: with 8 cells, -1 becomes 7. The hash takes the wrapped cell while the point keeps
      // its unwrapped position, which makes opposite edges match.
      int wx = ((gx % cellsX_) + cellsX_) % cellsX_;
      int wy = ((gy % cellsY_) + cellsY_) % cellsY_;
      double px = gx + 0.5 + (TileNoise::hash01(uint32_t(wx), uint32_t(wy), seed_, 1) - 0.5) * jitter_;
      double py = gy + 0.5 + (TileNoise::hash01(uint32_t(wx), uint32_t(wy), seed_, 2) - 0.5) * jitter_;
      double d = std::hypot(x - px, y - py);
      if (d < hit.nearest) {
        hit.second = hit.nearest;
        hit.nearest = d;
        hit.cell = uint32_t(wy * cellsX_ + wx);
      } else if (d < hit.second) {
        hit.second = d;
      }
    }
  }
  return hit;
}

}  // namespace tools::art
