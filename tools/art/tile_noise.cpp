/*
 * Produces repeatable noise that joins up at the texture edges. Lattice corners are wrapped to the
 * period and hashed with seed and layer to pick a gradient direction; gradient blends the four
 * corners around a point, and fbm sums such fields at doubling frequency. An object holds only its
 * seed, so results do not depend on the order of calls.
 */
#include "tools/art/tile_noise.h"

#include <array>
#include <cmath>

namespace tools::art {

namespace {

uint32_t mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

int wrap(int i, int period) {
  int m = i % period;
  return m < 0 ? m + period : m;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease; fade(0.5) is 0.5.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

uint32_t hash32(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t h = mix32(a * 0x9e3779b9U + 0x632be5abU);
  h = mix32(h ^ (b * 0x85ebca6bU));
  h = mix32(h ^ (c * 0xc2b2ae35U));
  return mix32(h ^ (d * 0x27d4eb2fU));
}

// Unit gradient directions, looked up instead of computing a sine and cosine per corner.
struct Direction {
  double x, y;
};
const std::array<Direction, 256>& directions() {
  static const std::array<Direction, 256> table = [] {
    std::array<Direction, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      double angle = (double(i) + 0.5) * 6.283185307179586 / double(t.size());
      t[i] = {std::cos(angle), std::sin(angle)};
    }
    return t;
  }();
  return table;
}

}  // namespace

// Dividing by 2^32 keeps the result below 1, even for the largest hash, 4294967295.
double TileNoise::hash01(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return double(hash32(a, b, c, d)) / 4294967296.0;
}

double TileNoise::corner(int ix, int iy, double dx, double dy, uint32_t layer) const {
  const Direction& g = directions()[hash32(uint32_t(ix), uint32_t(iy), seed_, layer) & 255U];
  return g.x * dx + g.y * dy;
}

double TileNoise::gradient(double x, double y, int periodX, int periodY, uint32_t layer) const {
  double fx = std::floor(x), fy = std::floor(y);
  int x0 = int(fx), y0 = int(fy);
  double dx = x - fx, dy = y - fy;
  int ax = wrap(x0, periodX), bx = wrap(x0 + 1, periodX);
  int ay = wrap(y0, periodY), by = wrap(y0 + 1, periodY);
  double n00 = corner(ax, ay, dx, dy, layer);
  double n10 = corner(bx, ay, dx - 1.0, dy, layer);
  double n01 = corner(ax, by, dx, dy - 1.0, layer);
  double n11 = corner(bx, by, dx - 1.0, dy - 1.0, layer);
  double sx = fade(dx), sy = fade(dy);
  double top = n00 + (n10 - n00) * sx;
  double bottom = n01 + (n11 - n01) * sx;
  // A 2D gradient lattice peaks near +-0.7; scale towards -1..1.
  return (top + (bottom - top) * sy) * 1.4;
}

double TileNoise::fbm(double u, double v, int cellsX, int cellsY, int octaves, double gain,
                      uint32_t layer) const {
  double sum = 0.0, norm = 0.0, amplitude = 1.0;
  for (int o = 0; o < octaves; ++o) {
    // The period doubles along with the frequency, so every octave still repeats over the unit
    // square: 4 cells become 8, then 16.
    int px = cellsX << o, py = cellsY << o;
    sum += amplitude * gradient(u * px, v * py, px, py, layer * 131U + uint32_t(o));
    norm += amplitude;
    amplitude *= gain;
  }
  // Dividing by the summed amplitudes keeps the range independent of the octave count; three
  // octaves at gain 0.5 sum to 1.75. There must be at least one octave, or this is 0 / 0.
  return sum / norm;
}

}  // namespace tools::art
