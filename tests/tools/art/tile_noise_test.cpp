/*
 * Checks that the noise and cell patterns repeat with period 1 in u and v, so a texture made from
 * them can tile, and that a seed fixes the noise field. The same sample points, edges included,
 * serve the periodicity tests of both.
 */
#include "tools/art/tile_noise.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/art/tile_cells.h"

namespace tools::art {
namespace {

// Sample points spread over the unit square, including its edges.
constexpr double kSamples[][2] = {{0.0, 0.0}, {0.013, 0.77}, {0.25, 0.5}, {0.5, 0.999},
                                  {0.731, 0.042}, {0.999, 0.31}, {0.6180339, 0.3819660}};

TEST(TileNoiseTest, FbmRepeatsOverTheUnitSquare) {
  TileNoise n(42);
  for (auto [u, v] : kSamples) {
    double at = n.fbm(u, v, 3, 5, 5);
    // The tolerance absorbs the rounding of u + 1.0; whole-number shifts, negative ones too, must
    // land on the same value.
    EXPECT_NEAR(n.fbm(u + 1.0, v, 3, 5, 5), at, 1e-9) << u << "," << v;
    EXPECT_NEAR(n.fbm(u, v + 1.0, 3, 5, 5), at, 1e-9) << u << "," << v;
    EXPECT_NEAR(n.fbm(u - 2.0, v - 1.0, 3, 5, 5), at, 1e-9) << u << "," << v;
  }
}

TEST(TileNoiseTest, SameSeedSameFieldOtherSeedOtherField) {
  TileNoise a(7), b(7), c(8);
  double differences = 0;
  for (auto [u, v] : kSamples) {
    EXPECT_EQ(a.fbm(u, v, 4, 4, 4), b.fbm(u, v, 4, 4, 4));
    differences += std::abs(a.fbm(u, v, 4, 4, 4) - c.fbm(u, v, 4, 4, 4));
  }
  EXPECT_GT(differences, 0.1);
}

TEST(TileNoiseTest, StaysInRangeAndVaries) {
  TileNoise n(3);
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 4096; ++i) {
    // Walks a 64 by 64 grid: i = 130 gives u = 2 / 64 and v = 2 / 64.
    double u = (i % 64) / 64.0, v = (i / 64) / 64.0;
    double x = n.fbm(u, v, 4, 4, 4);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GE(lo, -1.5);
  EXPECT_LE(hi, 1.5);
  EXPECT_GT(hi - lo, 0.8);
}

TEST(TileNoiseTest, HashIsUniformEnough) {
  int buckets[10] = {};
  for (uint32_t i = 0; i < 10000; ++i) {
    double h = TileNoise::hash01(i, 5, 9);
    ASSERT_GE(h, 0.0);
    // Guards the index below: a hash of exactly 1.0 would address buckets[10], one past the end.
    ASSERT_LT(h, 1.0);
    ++buckets[int(h * 10)];
  }
  for (int b : buckets) EXPECT_NEAR(b, 1000, 150);
}

TEST(TileCellsTest, NearestPointRepeatsOverTheUnitSquare) {
  TileCells cells(11, 6, 4, 0.8);
  for (auto [u, v] : kSamples) {
    TileCells::Hit at = cells.at(u, v), shifted = cells.at(u + 1.0, v - 1.0);
    EXPECT_NEAR(shifted.nearest, at.nearest, 1e-9);
    EXPECT_NEAR(shifted.second, at.second, 1e-9);
    EXPECT_EQ(shifted.cell, at.cell);
    EXPECT_LE(at.nearest, at.second);
    // 6 by 4 cells give indices 0 to 23.
    EXPECT_LT(at.cell, 24u);
  }
}

}  // namespace
}  // namespace tools::art
