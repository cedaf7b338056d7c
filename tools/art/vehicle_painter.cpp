/*
 * Computes car and tyre textures pixel by pixel: each public painter creates the image, then a
 * callback derives one colour from (u, v). Colours are built up in layers by mixing, so the order
 * of the steps decides what lies on top. bodyShade gives the full side, the atlas side and the
 * atlas faces the same light. A colour that a step asks for must be in the recipe even if its mix
 * weight is zero.
 */
#include "tools/art/vehicle_painter.h"

#include <cmath>

#include "tools/art/shading.h"
#include "tools/art/tile_noise.h"

namespace tools::art {

namespace {

using S = Shading;

// Paint lit from above: a sky reflection near the roof, a shoulder highlight, darker sills.
Rgba bodyShade(Rgba base, const TextureRecipe& r, double v) {
  Rgba c = base.mix(r.color("highlight"), float(0.35 * (1.0 - S::smoothstep(0.0, 0.22, v))));
  c = c.mix(r.color("highlight"), float(0.28 * S::gauss(v - 0.34, 0.035)));
  return c.mix(r.color("shade"), float(0.55 * S::smoothstep(0.55, 1.0, v)));
}

// Coverage of a vertical door seam at x0, running from y0 down to y1.
double seamAt(double px, double py, double x0, double y0, double y1) {
  if (py < y0 || py > y1) return 0.0;
  return S::band(px - x0, 0.8);
}

// Police livery: white doors and roof over a black body.
Rgba liveryBase(const TextureRecipe& r, double u, double v) {
  // Returns before "second" is looked up, so a recipe without livery need not define it.
  if (r.param("livery", 0) < 1) return r.color("base");
  double door = S::smoothstep(0.27, 0.28, u) * (1.0 - S::smoothstep(0.7, 0.71, u));
  double roof = 1.0 - S::smoothstep(0.2, 0.21, v);
  return r.color("base").mix(r.color("second"), float(std::max(door, roof)));
}

Rgba panelLines(const TextureRecipe& r, Rgba c, double u, double v) {
  double px = u * r.width, py = v * r.height, h = r.height;
  double seams = std::max({seamAt(px, py, 0.3 * r.width, 0.3 * h, 0.94 * h),
                           seamAt(px, py, 0.55 * r.width, 0.3 * h, 0.94 * h),
                           seamAt(px, py, 0.78 * r.width, 0.3 * h, 0.8 * h)});
  double crease = S::band(py - 0.3 * h, 0.7) * S::smoothstep(0.02, 0.06, u);
  double lip = S::band(py - 0.3 * h - 2.0, 0.6);
  c = c.mix(r.color("line"), float(std::max(seams, crease) * 0.45));
  double handle = S::band(py - 0.42 * h, 1.5) *
                  (S::band(px - 0.5 * r.width, 7.0) + S::band(px - 0.73 * r.width, 7.0));
  c = c.mix(r.color("line"), float(S::clamp01(handle) * 0.4));
  return c.mix(r.color("highlight"), float(lip * 0.25));
}

// One rounded rectangle's coverage, in pixel units.
double roundRect(double px, double py, double x0, double y0, double x1, double y1, double radius) {
  // cx and cy tell how far the point lies outside the rectangle shrunk by the radius, and are 0
  // within it. The edge is a one-pixel ramp centred on the outline: with x0 = 10 and radius 4,
  // halfway up the side, px = 9.5 gives 0, 10 gives 0.5 and 10.5 gives 1. A radius below 0.5 would
  // leave the middle short of full coverage.
  double cx = std::max({x0 + radius - px, 0.0, px - (x1 - radius)});
  double cy = std::max({y0 + radius - py, 0.0, py - (y1 - radius)});
  return S::clamp01(radius - std::hypot(cx, cy) + 0.5);
}

Rgba atlasSide(const TextureRecipe& r, double px, double py, double s) {
  Rgba c = bodyShade(r.color("base"), r, py / (0.5 * s));
  double glass = roundRect(px, py, 0.16 * s, 0.04 * s, 0.84 * s, 0.18 * s, 0.04 * s);
  double reflection = 0.25 * S::gauss(py - 0.07 * s, 0.02 * s);
  Rgba window = r.color("glass").mix(r.color("highlight"), float(reflection));
  c = c.mix(window, float(glass));
  if (r.param("detail", 0) >= 1) {
    double seams = std::max(S::band(px - 0.48 * s, 0.8), S::band(px - 0.66 * s, 0.8)) *
                   (py > 0.2 * s && py < 0.46 * s ? 1.0 : 0.0);
    c = c.mix(r.color("line"), float(seams * 0.7));
    // Multiplied by the glass coverage so that the pillar stops at the window's edge.
    double pillarB = S::band(px - 0.5 * s, 0.012 * s) * glass;
    c = c.mix(r.color("line"), float(pillarB));
  }
  double sill = S::smoothstep(0.44 * s, 0.47 * s, py);
  return c.mix(r.color("trim"), float(sill));
}

Rgba atlasFace(const TextureRecipe& r, double px, double py, double s, bool front) {
  // Local coordinates let the front and rear quarters share one layout.
  double lx = px - (front ? 0.0 : 0.5 * s), ly = py - 0.5 * s;
  // ly runs over half of s, so v covers 0.3 to 0.8: past the roof reflection, which ends at 0.22,
  // with the shoulder highlight at ly = 0.04 * s.
  Rgba c = bodyShade(r.color("base"), r, 0.3 + ly / s);
  Rgba lamp = front ? r.color("headlight") : r.color("taillight");
  double lamps = std::max(roundRect(lx, ly, 0.04 * s, 0.12 * s, 0.14 * s, 0.18 * s, 0.02 * s),
                          roundRect(lx, ly, 0.36 * s, 0.12 * s, 0.46 * s, 0.18 * s, 0.02 * s));
  double grille = front ? roundRect(lx, ly, 0.17 * s, 0.13 * s, 0.33 * s, 0.2 * s, 0.015 * s) : 0.0;
  c = c.mix(r.color("trim"), float(grille));
  // The slats are not scaled by the grille's coverage, so the last test is what keeps them inside
  // it.
  if (front && r.param("detail", 0) >= 1 && grille > 0.5) {
    double slat = S::band(S::toNearestMultiple(ly, 0.02 * s), 0.004 * s);
    c = c.mix(r.color("line"), float(slat * 0.8));
  }
  c = c.mix(lamp, float(lamps));
  if (r.param("detail", 0) >= 1) {
    double plate = roundRect(lx, ly, 0.18 * s, 0.3 * s, 0.32 * s, 0.35 * s, 0.006 * s);
    c = c.mix(r.color("plate"), float(plate));
  }
  double bumper = S::smoothstep(0.38 * s, 0.4 * s, ly);
  return c.mix(r.color("trim"), float(bumper));
}

}  // namespace

Pixmap VehiclePainter::carPaint(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  img.paint([&](double u, double v, int x, int y) {
    Rgba c = bodyShade(liveryBase(r, u, v), r, v);
    c = panelLines(r, c, u, v);
    // Hashed from the pixel position, so the fleck changes the brightness by up to 0.0125 either
    // way and is the same on every run.
    double flake = TileNoise::hash01(uint32_t(x), uint32_t(y), r.seed) - 0.5;
    return c.scaled(float(1.0 + 0.025 * flake + 0.02 * n.fbm(u, v, 4, 4, 3)));
  });
  return img;
}

Pixmap VehiclePainter::parkedCar(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  // Both axes are scaled by the width, so shapes keep their proportions only on a square texture.
  double s = r.width;
  img.paint([&](double u, double v, int, int) {
    double px = u * s, py = v * s;
    if (py < 0.5 * s) return atlasSide(r, px, py, s);
    return atlasFace(r, px, py, s, px < 0.5 * s);
  });
  return img;
}

Pixmap VehiclePainter::tyre(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  // Cut to a whole number so that the tread meets itself where v wraps. It must not be 0, because
  // the distances below divide by it.
  int blocks = int(r.param("blocks", 8));
  img.paint([&](double u, double v, int x, int y) {
    double px = u * r.width;
    double across = std::abs(u - 0.5) * 2.0;  // 0 centre, 1 shoulder
    // Adding the distance from the centre slants the grooves into a V. The result is scaled from
    // blocks to pixels: at height 512 with 8 blocks, one block is 64 pixels.
    double lateral = S::toNearestMultiple(v * blocks + across * 0.6, 1.0) * r.height / blocks;
    double groove = across < 0.8 ? S::band(lateral, 1.6) : 0.0;
    groove = std::max(groove, S::band(px - 0.33 * r.width, 2.0));
    groove = std::max(groove, S::band(px - 0.67 * r.width, 2.0));
    // Two sipes per block length, at a quarter and three quarters of it; hence the extra factor
    // 0.5 in the pixel scale.
    double sipeDistance = S::toNearestMultiple(v * blocks * 2 + 0.5, 1.0) * r.height / blocks * 0.5;
    double sipe = S::band(sipeDistance, 0.5);
    Rgba rubber = r.color("rubber").scaled(float(1.0 + 0.08 * n.fbm(u, v, 8, 8, 3) +
                                                  0.08 * (TileNoise::hash01(x, y, r.seed) - 0.5)));
    Rgba shoulder = rubber.mix(r.color("groove"), float(S::smoothstep(0.85, 1.0, across) * 0.6));
    Rgba c = shoulder.mix(r.color("groove"), float(std::max(groove, across < 0.8 ? sipe * 0.6 : 0.0)));
    return c;
  });
  return img;
}

}  // namespace tools::art
