/*
 * Builds each texture by evaluating a colour function per pixel: a base colour is varied by noise,
 * then details such as seams, stains, stones or paint are mixed over it in order. Colours, seed
 * and tuning values come from the recipe, and random choices are hashed from that seed, so the
 * same recipe repeats its picture. Concrete and pillar share the concrete surface, pillar and
 * hazard stripes share the stripes. Lengths that must look the same on any texture are converted
 * from u and v to pixels first.
 */
#include "tools/art/surface_painter.h"

#include <cmath>

#include "tools/art/shading.h"
#include "tools/art/tile_cells.h"
#include "tools/art/tile_noise.h"

namespace tools::art {

namespace {

using S = Shading;

// Per-pixel sparkle; independent per pixel, so it tiles by itself.
double grain(uint32_t seed, int x, int y) {
  // Shifts the hash down by a half so that callers can add it to a brightness factor of 1 and both
  // lighten and darken.
  return TileNoise::hash01(uint32_t(x), uint32_t(y), seed, 99) - 0.5;
}

// The concrete surface shared by floors, walls and pillars. `aspect` (height over width) keeps
// noise cells square on textures that are taller than wide.
Rgba concreteAt(const TextureRecipe& r, const TileNoise& n, const TileCells& pores, double u,
                double v, int x, int y, int aspect) {
  Rgba base = r.color("base");
  double mottle = n.fbm(u, v, 3, 3 * aspect, 5, 0.55);
  double fine = n.fbm(u, v, 48, 48 * aspect, 2, 0.5, 2);
  Rgba c = base.scaled(float(1.0 + 0.07 * mottle + 0.035 * fine + 0.03 * grain(r.seed, x, y)));
  double stain = S::smoothstep(0.12, 0.55, n.fbm(u, v, 2, 2 * aspect, 5, 0.6, 7));
  c = c.mix(r.color("stain"), float(stain * r.param("stains", 0.5)));
  // Many noise cells across and few down give narrow vertical streaks. They weaken to 40 percent
  // at v = 1 and are off unless the recipe sets "streaks".
  double streak = S::smoothstep(0.2, 0.7, n.fbm(u, v, 24, aspect, 3, 0.5, 9)) * (1.0 - v * 0.6);
  c = c.mix(r.color("stain"), float(streak * r.param("streaks", 0.0)));
  TileCells::Hit p = pores.at(u, v);
  // The hash depends on the cell and not on the pixel, so a pore is kept or dropped as a whole.
  if (p.nearest < 0.16 && TileNoise::hash01(p.cell, r.seed, 5) < 0.35) c = c.scaled(0.8f);
  return c;
}

// Formwork seams every `panels` of the texture in both directions, with tie holes.
Rgba formwork(const TextureRecipe& r, Rgba c, double u, double v, int w, int h) {
  double panels = r.param("panels", 0.0);
  // Zero means no formwork, and returning here also keeps the division below from seeing it.
  if (panels <= 0.0) return c;
  double cell = 1.0 / panels;
  // Distances are scaled by width and height separately, so seams are equally thick in pixels on a
  // texture that is not square. With 2 panels they lie at 0 and 0.5, the one at 0 being shared
  // with the neighbouring tile.
  double dx = S::toNearestMultiple(u, cell) * w, dy = S::toNearestMultiple(v, cell) * h;
  double seam = std::max(S::band(dx, 1.0), S::band(dy, 1.0));
  c = c.mix(r.color("seam"), float(seam * 0.8));
  // The quarter-cell offset puts two holes per panel on each axis, four in all: with 2 panels the
  // cell is 0.5 and the first holes lie at 0.125 and 0.375.
  double hx = S::toNearestMultiple(u + cell * 0.25, cell * 0.5) * w;
  double hy = S::toNearestMultiple(v + cell * 0.25, cell * 0.5) * h;
  // A hole is solid up to 3.5 pixels from its centre and gone at 4.5, which gives a soft rim.
  double hole = S::clamp01(4.5 - std::hypot(hx, hy));
  return c.mix(r.color("seam").scaled(0.7f), float(hole * 0.85));
}

// Diagonal two-colour stripes with paint worn off in places, showing `under`.
Rgba stripesAt(const TextureRecipe& r, const TileNoise& n, double u, double v, int w, int h,
               Rgba under) {
  double period = r.param("stripePeriod", 64.0);
  // Counts periods along x plus y, so lines of equal s run diagonally. Stripes meet across the
  // left and right edges when the width is a whole multiple of the period, such as 512 with 64.
  double s = (u * w + v * h) / period;
  // Dividing by the square root of 2 turns a distance along an axis into one across the stripe.
  // The light stripe is centred at s = 0.25 and covers half of each period: with 64 that is 32
  // pixels along x, or about 22.6 across.
  double d = S::toNearestMultiple(s - 0.25, 1.0) * period / std::sqrt(2.0);
  double yellow = S::band(d, period * 0.25 / std::sqrt(2.0));
  Rgba c = r.color("stripeDark").mix(r.color("stripeLight"), float(yellow));
  // The multiplication comes before the whole-number division, so the ratio of height to width is
  // not rounded first.
  c = c.scaled(float(1.0 + 0.05 * n.fbm(u, v, 16, 16 * h / w, 2, 0.5, 3)));
  double wear = S::smoothstep(0.35, 0.6, n.fbm(u, v, 8, 8 * h / w, 5, 0.6, 4)) * r.param("wear", 0.5);
  return c.mix(under, float(wear));
}

// One paving sett: which stone a point belongs to and how far inside its rounded edge it
// lies, in pixels (negative in the joints). Rows of "perRow" stones, each row shifted at random.
struct Sett {
  uint32_t id;
  double edge;
};

// Finds the stone in three steps: wobble the position, pick the row, then pick the column in that
// row's shifted grid. Wrapped indices feed the hashes and the id, while unwrapped ones give the
// position inside the stone.
Sett settAt(const TextureRecipe& r, const TileNoise& n, double u, double v) {
  int rows = int(r.param("rows", 12)), perRow = int(r.param("perRow", 8));
  double rowH = double(r.height) / rows, stoneW = double(r.width) / perRow;
  // Rough edges: the lookup position wobbles a little, the same way on both sides of a seam.
  double px = u * r.width + 2.0 * n.fbm(u, v, 16, 16, 2, 0.5, 1);
  double py = v * r.height + 2.0 * n.fbm(u, v, 16, 16, 2, 0.5, 2);
  int row = int(std::floor(py / rowH));
  // The wobble can push a point just outside the texture. The double modulo brings it back: with
  // 12 rows, row -1 becomes 11 and row 12 becomes 0, so a stone cut by the seam keeps one
  // identity.
  uint32_t wrappedRow = uint32_t(((row % rows) + rows) % rows);
  double shift = TileNoise::hash01(wrappedRow, r.seed, 5) * stoneW;
  int col = int(std::floor((px + shift) / stoneW));
  // Numbers the stones row by row: with 8 per row, row 2 and column 3 give 19.
  uint32_t id = wrappedRow * uint32_t(perRow) + uint32_t(((col % perRow) + perRow) % perRow);
  // The raw col and row are needed here; wrapped ones would put points beyond the seam a whole
  // texture away from their stone.
  double lx = px + shift - col * stoneW, ly = py - row * rowH;
  // Each stone gets its own joint width, from its id, so the gaps look uneven.
  double inset = 1.5 + 2.0 * TileNoise::hash01(id, r.seed, 6), radius = 6.0;
  double qx = std::abs(lx - stoneW / 2) - (stoneW / 2 - inset - radius);
  double qy = std::abs(ly - rowH / 2) - (rowH / 2 - inset - radius);
  // Signed distance to a rounded rectangle, negative inside; the return flips the sign. At the
  // centre of a 64 by 64 stone with inset 2, both q values are -24, the distance is -30 and the
  // edge is 30.
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                   std::min(std::max(qx, qy), 0.0) - radius;
  return {id, -outside};
}

}  // namespace

Pixmap SurfacePainter::asphalt(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  TileCells stones(r.seed + 1, 96, 96, 0.9);
  Rgba base = r.color("base"), light = r.color("light"), dark = r.color("dark");
  img.paint([&](double u, double v, int x, int y) {
    double blotch = n.fbm(u, v, 4, 4, 4, 0.55);
    double fine = n.fbm(u, v, 64, 64, 2, 0.5, 1);
    Rgba c = base.scaled(float(1.0 + 0.07 * blotch + 0.06 * fine + 0.08 * grain(r.seed, x, y)));
    TileCells::Hit s = stones.at(u, v);
    // One hash makes two choices: below "speckles" the stone shows at all, and below 0.2 it is
    // light. With the default 0.5, values from 0.2 to 0.5 give dark stones and the rest stay
    // hidden.
    double pick = TileNoise::hash01(s.cell, r.seed, 3);
    double radius = 0.22 + 0.15 * TileNoise::hash01(s.cell, r.seed, 4);
    if (s.nearest < radius && pick < r.param("speckles", 0.5)) {
      c = c.mix(pick < 0.2 ? light : dark, 0.6f);
    }
    // The noise passes through zero along thin winding lines, and keeping values within 0.018 of
    // zero draws those as cracks.
    double crack = 1.0 - S::smoothstep(0.0, 0.018, std::abs(n.fbm(u, v, 3, 3, 4, 0.5, 8)));
    c = c.mix(dark.scaled(0.6f), float(crack * r.param("cracks", 0.0)));
    double stain = S::smoothstep(0.3, 0.6, n.fbm(u, v, 3, 3, 4, 0.55, 11));
    return c.mix(dark.scaled(0.7f), float(stain * r.param("stains", 0.0)));
  });
  return img;
}

Pixmap SurfacePainter::concrete(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  TileCells pores(r.seed + 1, 128, 128, 0.9);
  img.paint([&](double u, double v, int x, int y) {
    Rgba c = concreteAt(r, n, pores, u, v, x, y, 1);
    return formwork(r, c, u, v, r.width, r.height);
  });
  return img;
}

Pixmap SurfacePainter::pillar(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  // Whole-number division, so noise cells come out square only when the height is a whole multiple
  // of the width: 256 by 1024 gives 4. A height below the width would give 0.
  int aspect = r.height / r.width;
  TileCells pores(r.seed + 1, 64, 64 * aspect, 0.9);
  // "band" is the painted share at the v = 1 end: with 0.2 and a height of 1024, the stripes start
  // at about 819.
  double bandTop = 1.0 - r.param("band", 0.2);
  img.paint([&](double u, double v, int x, int y) {
    Rgba c = concreteAt(r, n, pores, u, v, x, y, aspect);
    double py = v * r.height, top = bandTop * r.height;
    if (py < top - 3.0) return c;
    // Worn paint shows the concrete already computed for this pixel, so the surface runs on under
    // the stripes.
    Rgba surface = py < top ? c : stripesAt(r, n, u, v, r.width, r.height, c);
    // A dark line about 3 pixels thick, lying just before the stripes, hides the hard change of
    // surface.
    double edge = S::band(py - (top - 1.5), 1.5);
    return surface.mix(r.color("stripeDark"), float(edge));
  });
  return img;
}

Pixmap SurfacePainter::hazardStripes(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  Rgba under = r.color("under");
  img.paint([&](double u, double v, int x, int y) {
    Rgba grime = under.scaled(float(1.0 + 0.1 * n.fbm(u, v, 8, 8, 3) + 0.05 * grain(r.seed, x, y)));
    return stripesAt(r, n, u, v, r.width, r.height, grime);
  });
  return img;
}

Pixmap SurfacePainter::brick(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  int rows = int(r.param("rows", 16)), perRow = int(r.param("perRow", 4));
  Rgba mortar = r.color("mortar");
  img.paint([&](double u, double v, int x, int y) {
    double ry = v * rows;
    int row = int(ry);
    // Odd rows move by half a brick. An even number of rows keeps that alternation going across
    // the top and bottom seam.
    double rx = u * perRow + (row % 2 ? 0.5 : 0.0);
    // The modulo gives both halves of a brick cut by the side edge the same colour: with 4 per
    // row, an odd row at u = 0.95 has rx 4.3 and column 0, as it has at u = 0.02.
    int col = int(std::floor(rx)) % perRow;
    // rx and ry count bricks, so the distance to a joint is multiplied by the brick size to get
    // pixels.
    double edgeX = S::toNearestMultiple(rx, 1.0) * r.width / perRow;
    double edgeY = S::toNearestMultiple(ry, 1.0) * r.height / rows;
    double edge = std::min(edgeX, edgeY);
    double id = TileNoise::hash01(uint32_t(col), uint32_t(row), r.seed);
    Rgba c = r.color("brick").mix(r.color("brickAlt"), float(id));
    bool burnt = TileNoise::hash01(uint32_t(col), uint32_t(row), r.seed, 2) < 0.12;
    if (burnt) c = c.mix(r.color("dark"), 0.5f);
    c = c.scaled(float(1.0 + 0.08 * n.fbm(u, v, 32, 32, 3) + 0.06 * grain(r.seed, x, y)));
    c = c.scaled(float(0.82 + 0.18 * S::smoothstep(2.0, 6.0, edge)));
    Rgba m = mortar.scaled(float(1.0 + 0.1 * n.fbm(u, v, 64, 64, 2, 0.5, 5)));
    // Pure mortar up to 1.5 pixels from the joint's centre line and pure brick from 3 pixels on.
    return m.mix(c, float(S::smoothstep(1.5, 3.0, edge)));
  });
  return img;
}

Pixmap SurfacePainter::cobblestone(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  Rgba gap = r.color("gap");
  img.paint([&](double u, double v, int x, int y) {
    Sett s = settAt(r, n, u, v);
    Rgba stone = r.color("stoneA").mix(r.color("stoneB"), float(TileNoise::hash01(s.id, r.seed, 7)));
    // Brightness rises over the first 9 pixels inside the edge, which makes flat stones look
    // rounded.
    double dome = S::smoothstep(0.0, 9.0, s.edge);
    stone = stone.scaled(float(0.74 + 0.28 * dome + 0.07 * n.fbm(u, v, 40, 40, 3, 0.5, 3) +
                               0.05 * grain(r.seed, x, y)));
    Rgba dirt = gap.scaled(float(1.0 + 0.25 * n.fbm(u, v, 32, 32, 2, 0.5, 4)));
    // The edge distance is negative in the joints, so these limits blend dirt into stone across
    // about 2 pixels.
    return dirt.mix(stone, float(S::smoothstep(-0.5, 1.5, s.edge)));
  });
  return img;
}

Pixmap SurfacePainter::grass(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  TileCells tufts(r.seed + 1, 48, 48, 1.0);
  img.paint([&](double u, double v, int x, int y) {
    double patch = n.fbm(u, v, 3, 3, 4, 0.55);
    Rgba c = r.color("base").mix(r.color("dry"), float(S::smoothstep(0.2, 0.7, patch) * 0.6));
    TileCells::Hit t = tufts.at(u, v);
    // Strongest at the cell's point and gone at distance 0.7; the cell hash below varies the
    // strength from tuft to tuft.
    double tuft = 1.0 - S::smoothstep(0.0, 0.7, t.nearest);
    c = c.mix(r.color("light"), float(tuft * 0.35 * TileNoise::hash01(t.cell, r.seed, 0)));
    // Twice as many noise cells across as down makes the marks taller than wide on a square
    // texture.
    double blades = n.fbm(u, v, 96, 48, 2, 0.5, 2);
    c = c.mix(r.color("dark"), float(S::smoothstep(0.0, 0.6, blades) * 0.5));
    return c.scaled(float(1.0 + 0.12 * grain(r.seed, x, y)));
  });
  return img;
}

Pixmap SurfacePainter::water(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  img.paint([&](double u, double v, int x, int y) {
    // Bends the lookup position with two separate noise samples, one per axis, so that the colours
    // and ripples below swirl together.
    double wu = u + 0.06 * n.fbm(u, v, 3, 3, 3, 0.5, 1), wv = v + 0.06 * n.fbm(u, v, 3, 3, 3, 0.5, 2);
    double body = n.fbm(wu, wv, 4, 4, 4, 0.55, 3);
    Rgba c = r.color("deep").mix(r.color("shallow"), float(S::clamp01(0.5 + 0.6 * body)));
    // Peaks at 1 where the noise crosses zero. The tenth power below keeps just the crests: noise
    // of 0.1 leaves about 0.35 and noise of 0.3 about 0.03.
    double ripple = 1.0 - std::abs(n.fbm(wu, wv, 10, 6, 3, 0.5, 4));
    c = c.mix(r.color("highlight"), float(std::pow(ripple, 10.0) * 0.55));
    return c.scaled(float(1.0 + 0.03 * grain(r.seed, x, y)));
  });
  return img;
}

Pixmap SurfacePainter::bayLines(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  double half = r.param("lineWidth", 18) * 0.5, rearY = r.param("rearLine", 28);
  Rgba paint = r.color("paint");
  img.paint([&](double u, double v, int x, int y) {
    double px = u * r.width, py = v * r.height;
    // The side line is centred on the texture's edge, so each tile shows half of it: with width 18
    // there are 9 pixels on either side, and neighbouring tiles complete the line.
    double side = S::band(S::toNearestMultiple(px, r.width), half);
    double rear = S::band(py - rearY, half);
    double cover = std::max(side, rear);
    // Broad worn patches take up to 0.8 and single-pixel flecks another 0.5. The sum can pass 1,
    // hence the clamp before it becomes alpha.
    double wear = S::smoothstep(0.25, 0.6, n.fbm(u, v, 8, 8, 5, 0.6)) * 0.8 +
                  (grain(r.seed, x, y) > 0.38 ? 0.5 : 0.0);
    Rgba c = paint.scaled(float(0.94 + 0.06 * n.fbm(u, v, 32, 32, 2, 0.5, 1)));
    return c.withAlpha(float(cover * S::clamp01(0.95 - wear)));
  });
  return img;
}

Pixmap SurfacePainter::lightmap(const TextureRecipe& r) {
  Pixmap img(r.width, r.height);
  TileNoise n(r.seed);
  // Must be at least 1, because the spacing below divides by it.
  int lamps = int(r.param("lamps", 2));
  double ambient = r.param("ambient", 0.3);
  img.paint([&](double u, double v, int, int) {
    // Distance to the nearest lamp in units of the lamp spacing. With 2 lamps per side the centres
    // lie at 0.25 and 0.75, and the value is 0.5 midway between them.
    double cx = S::toNearestMultiple(u - 0.5 / lamps, 1.0 / lamps) * lamps;
    double cy = S::toNearestMultiple(v - 0.5 / lamps, 1.0 / lamps) * lamps;
    double pool = S::gauss(std::hypot(cx, cy * 1.3), 0.27);
    double occlusion = S::smoothstep(0.0, 0.12, std::min({u, v, 1.0 - u, 1.0 - v}));
    // The pool fills the range between ambient and full light, and the border of the texture is
    // darkened to 75 percent. Under a lamp away from the border this is 1 before the noise.
    double l = (ambient + (1.0 - ambient) * pool) * (0.75 + 0.25 * occlusion);
    l *= 1.0 + 0.04 * n.fbm(u, v, 4, 4, 3);
    // The noise can lift a lamp's centre above 1.
    float g = float(S::clamp01(l));
    return Rgba{g, g, g, 1.0f};
  });
  return img;
}

}  // namespace tools::art
