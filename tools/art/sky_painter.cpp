/*
 * Computes each sky pixel from its position by laying effects over a shared vertical gradient. The
 * recipe supplies colours, seed and tuning values, and the noise is seeded from it. Both painters
 * stop early at the horizon, so clouds, haze and stars stay above it, while the city glow is mixed
 * in before that and reaches below as well.
 */
#include "tools/art/sky_painter.h"

#include <cmath>

#include "tools/art/shading.h"
#include "tools/art/tile_noise.h"

namespace tools::art {

namespace {

using S = Shading;

// Zenith to horizon, then a short haze band below the horizon into the ground colour.
Rgba skyGradient(const TextureRecipe& r, double v, double horizon) {
  // Both branches give exactly the horizon colour at v == horizon, so there is no visible step.
  // The ground colour is fully reached 0.12 further down.
  if (v > horizon) {
    double t = S::smoothstep(horizon, horizon + 0.12, v);
    return r.color("horizon").mix(r.color("ground"), float(t));
  }
  // The exponent keeps the zenith colour dominant: halfway down to the horizon the blend is only
  // about 0.29.
  double t = std::pow(v / horizon, 1.8);
  return r.color("zenith").mix(r.color("horizon"), float(t));
}

}  // namespace

Pixmap SkyPainter::day(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  double horizon = r.param("horizon", 0.7);
  double cover = r.param("cover", 0.5);
  img.paint([&](double u, double v, int, int) {
    Rgba c = skyGradient(r, v, horizon);
    if (v >= horizon) return c;
    // Clouds flatten towards the horizon, like a dome seen from below.
    double h = v / horizon;
    // Falls from 1 at the top to 0.35 at the horizon. Dividing v by it makes the noise run faster
    // there, which flattens the clouds.
    double squash = 0.35 + 0.65 * (1.0 - h);
    double density = n.fbm(u, (v / squash) * 0.5, 6, 2, 6, 0.55);
    // More cover lowers both thresholds, so more of the noise counts as cloud; at 0.5 they are 0.2
    // and 0.55.
    double cloud = S::smoothstep(0.45 - cover * 0.5, 0.75 - cover * 0.4, density * 0.5 + 0.5);
    // Clouds fade in over the top quarter of the sky and fade out over the last tenth above the
    // horizon.
    cloud *= S::smoothstep(0.0, 0.25, h) * (1.0 - S::smoothstep(0.9, 1.0, h));
    // Fakes light by comparing the density with a sample slightly further down the noise: where it
    // drops in that direction the cloud is brighter.
    double lit = S::clamp01(0.5 + 1.2 * (density - n.fbm(u, (v / squash) * 0.5 + 0.02, 6, 2, 6, 0.55)));
    Rgba cloudColor = r.color("cloudShade").mix(r.color("cloud"), float(0.4 + 0.6 * lit));
    return c.mix(cloudColor, float(cloud * 0.92));
  });
  return img;
}

Pixmap SkyPainter::night(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  double horizon = r.param("horizon", 0.7);
  img.paint([&](double u, double v, int x, int y) {
    Rgba c = skyGradient(r, v, horizon);
    double glow = S::gauss(v - horizon, 0.09) * (0.75 + 0.25 * n.fbm(u, 0.5, 5, 1, 3));
    c = c.mix(r.color("cityGlow"), float(glow * r.param("glow", 0.5)));
    if (v >= horizon) return c;
    double haze = 0.5 + 0.5 * n.fbm(u, v, 4, 2, 4, 0.5, 3);
    c = c.mix(r.color("haze"), float(haze * 0.18 * (v / horizon)));
    double star = TileNoise::hash01(uint32_t(x), uint32_t(y), r.seed, 1);
    double fade = 1.0 - S::smoothstep(0.5, 0.95, v / horizon);
    // The threshold climbs to 1 as fade reaches 0 at 95 percent of the way to the horizon, so
    // stars thin out downwards. Hashing pixel coordinates makes each star a single pixel.
    if (star > 1.0 - r.param("stars", 0.004) * fade) {
      double b = 0.5 + 0.5 * TileNoise::hash01(uint32_t(x), uint32_t(y), r.seed, 2);
      c = c.mix(Rgba{1, 1, 1, 1}, float(b));
    }
    return c;
  });
  return img;
}

}  // namespace tools::art
