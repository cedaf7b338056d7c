/*
 * Turns a Building into drawable meshes and static collision boxes. chunks() runs one builder
 * after another, and each adds quads and boxes to sinks shared through sinks_, one per group and
 * material; only then is light baked into the vertices and each filled sink released as a Chunk.
 * Colour, emissive and flat-UV settings stay on a sink between builders, so code that changes them
 * on a shared sink puts them back. colliders() works from the Building alone and can be called
 * without chunks(), but it repeats the ramp's breakpoints so that cars drive on the surface that
 * is drawn.
 */
#include "tools/scene_gen/building_mesher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/quaternion.h"
#include "engine/render/mesh_builder.h"

namespace scene_gen {
namespace {

using engine::core::Matrix4x4;
using engine::core::Quaternion;
using engine::render::MeshBuilder;

// Metres covered by one repeat of the texture: with 4, a floor point at x = 6 gets u = 1.5.
constexpr float kFloorTile = 4.0f;
constexpr float kWallTile = 3.0f;
constexpr float kCell = 1.5f;
// Painted marks float 12 mm above the ground, because two surfaces in the same plane would flicker
// against each other.
constexpr float kDecalLift = 0.012f;
// Where Textures/bay_lines is painted (its recipe in content/art/textures.json: 512 pixels a
// side, lines 18 pixels wide along both sides and across at 24 pixels from the picture's top,
// which texture coordinates count from the bottom), widened by 8 pixels so that the filtered
// lines of distant mip levels stay inside.
constexpr float kBayLineU = (9.0f + 0.5f + 8.0f) / 512.0f;
constexpr float kBayRearV0 = 1.0f - (24.0f + 9.0f + 0.5f + 8.0f) / 512.0f;
constexpr float kBayRearV1 = 1.0f - (24.0f - 9.0f - 0.5f - 8.0f) / 512.0f;
constexpr Color kPoleGrey{0.32f, 0.33f, 0.35f, 1.0f};
constexpr Color kSignBlue{0.13f, 0.33f, 0.78f, 1.0f};
constexpr Color kTubeWhite{0.96f, 1.0f, 1.0f, 1.0f};
constexpr Color kLensWarm{1.0f, 0.93f, 0.78f, 1.0f};
constexpr Color kCeilingHalo{0.30f, 0.34f, 0.38f, 1.0f};
constexpr Color kPostHalo{0.55f, 0.46f, 0.32f, 1.0f};

// A quarter turn clockwise seen from above: forward +z, held as (0, 1), gives (1, 0), which is +x.
// The y of these plan vectors is the world's z.
Vector2 rightOf(Vector2 forward) { return {forward.y, -forward.x}; }

// The skip bit of the face that looks away from the car park.
unsigned outerFace(const Wall& w) {
  // Bits as used here: 1 is the -x face, 2 is +x, 16 is -z and 32 is +z; elsewhere 4 is the bottom
  // and 8 the top. A wall whose inside is +z therefore drops its -z face, 16. Inner walls keep
  // both sides.
  if (!w.outer) return 0;
  if (w.inside.y > 0.5f) return 16;
  if (w.inside.y < -0.5f) return 32;
  if (w.inside.x > 0.5f) return 1;
  return 2;
}

}  // namespace

BuildingMesher::BuildingMesher(const Building& b, const LightBake& light) : b_(b), light_(light) {}

// Creates the sink on first use, so builders that ask for the same pair add to one mesh.
// References into a std::map survive later insertions, which lets a caller hold two sinks at once.
MeshSink& BuildingMesher::sink(const std::string& group, const std::string& material) {
  return sinks_[{group, material}];
}

// The level's name is the group's name. Other builders write "upper" and "lower" literally, so
// their geometry merges with a level's only if the level has that name.
std::string BuildingMesher::groupOf(const std::string& level) const { return level; }

// A car park's two storeys part at the ramp's top; ground without a ramp is one storey.
std::string BuildingMesher::storeyOf(float y) const {
  // Needs at least one level. The half metre of slack keeps things based slightly below the upper
  // deck with it: for a deck at 4.2, a base of 3.8 is "upper" and one of 3.6 is "lower".
  if (b_.ramp().topLevel.empty()) return groupOf(b_.levels().begin()->first);
  return y < b_.level(b_.ramp().topLevel) - 0.5f ? "lower" : "upper";
}

std::vector<Chunk> BuildingMesher::chunks() {
  floors();
  ceilings();
  walls();
  pillars();
  kerbs();
  ramp();
  lamps();
  signs();
  bayLines();
  floorArrows();
  std::vector<Chunk> out;
  for (auto& [key, s] : sinks_) {
    // A sink exists as soon as it is asked for, so a row without bays, for example, can leave one
    // with nothing in it.
    if (s.empty()) continue;
    // Baking waits until all builders have run, since it needs the finished positions and normals,
    // and it must come before release() hands the mesh over.
    s.bake([this](const Vector3& p, const Vector3& n) { return light_.at(p, n); });
    out.push_back({key.first, key.second, s.release()});
  }
  return out;
}

void BuildingMesher::floors() {
  for (const FloorArea& f : b_.floors()) {
    float y = b_.level(f.level);
    const Area& a = f.area;
    // Corners run clockwise as seen from above, which makes the quad face up; ceilings() uses the
    // opposite order to face down.
    Vector3 c[4] = {{a.x0, y, a.z0}, {a.x0, y, a.z1}, {a.x1, y, a.z1}, {a.x1, y, a.z0}};
    const float k = 1.0f / kFloorTile;
    // Texture coordinates come from world positions, so the pattern runs on without a break
    // between adjoining areas.
    Vector2 uv[4] = {{a.x0 * k, a.z0 * k}, {a.x0 * k, a.z1 * k}, {a.x1 * k, a.z1 * k}, {a.x1 * k, a.z0 * k}};
    sink(groupOf(f.level), "floor_" + f.surface).addQuad(c, uv, kCell);
  }
}

void BuildingMesher::ceilings() {
  float top = -1e9f;
  std::string upper;
  for (const auto& [name, y] : b_.levels()) {
    if (y > top) top = y, upper = name;
  }
  // The ceiling is the underside of the highest level's slab: a deck at 4.2 with a slab of 0.3
  // puts it at 3.9.
  float y = top - b_.slab();
  const float k = 1.0f / kFloorTile;
  for (const Area& a : b_.ceilings()) {
    Vector3 c[4] = {{a.x0, y, a.z0}, {a.x1, y, a.z0}, {a.x1, y, a.z1}, {a.x0, y, a.z1}};
    Vector2 uv[4] = {{a.x0 * k, a.z0 * k}, {a.x1 * k, a.z0 * k}, {a.x1 * k, a.z1 * k}, {a.x0 * k, a.z1 * k}};
    sink("lower", "ceiling").addQuad(c, uv, kCell);
  }
  // The cut faces of the upper slab, seen around the ramp's opening.
  for (const Area& a : b_.slabsOf(upper)) {
    // Top and bottom are skipped because floors() and the loop above draw those surfaces; only the
    // four upright sides are left.
    sink("upper", "ceiling").addBox({a.x0, y, a.z0}, {a.x1, top, a.z1}, kFloorTile, 4 | 8);
  }
}

void BuildingMesher::wallPiece(const Wall& w, float s0, float s1, float y0, float y1) {
  // Drops pieces under a millimetre, and negative ones too. walls() relies on this: an opening
  // with sill 0, or one that starts at the wall's end, simply yields no piece there.
  if (s1 - s0 < 1e-3f || y1 - y0 < 1e-3f) return;
  bool alongX = w.from.y == w.to.y;
  // A wall may run towards smaller coordinates. From x = 10 to x = 2, the stretch 1..3 covers x =
  // 9 down to 7, and min and max below put the corners back in order.
  float dir = alongX ? (w.to.x > w.from.x ? 1.0f : -1.0f) : (w.to.y > w.from.y ? 1.0f : -1.0f);
  float h = w.thickness * 0.5f;
  Vector3 lo, hi;
  if (alongX) {
    float xa = w.from.x + dir * s0, xb = w.from.x + dir * s1;
    lo = {std::min(xa, xb), y0, w.from.y - h};
    hi = {std::max(xa, xb), y1, w.from.y + h};
  } else {
    float za = w.from.y + dir * s0, zb = w.from.y + dir * s1;
    lo = {w.from.x - h, y0, std::min(za, zb)};
    hi = {w.from.x + h, y1, std::max(za, zb)};
  }
  unsigned skip = outerFace(w);
  // A piece standing on the wall's base hides its bottom face, while the piece above an opening
  // keeps it, as it can be seen from below.
  if (y0 <= w.base + 1e-3f) skip |= 4;
  // The group follows the wall's base and not the piece's own height, so all pieces of one wall
  // land in the same mesh.
  std::string group = storeyOf(w.base);
  sink(group, "wall").addBox(lo, hi, kWallTile, skip, kCell);
}

void BuildingMesher::walls() {
  for (const Wall& w : b_.walls()) {
    std::vector<Opening> open = w.openings;
    // The walk below moves s forward from opening to opening, so they must be in order along the
    // wall; the sorting is done on a copy as the Building is const.
    std::sort(open.begin(), open.end(), [](const Opening& a, const Opening& b) { return a.from < b.from; });
    float length = Vector2::distance(w.from, w.to);
    float s = 0.0f;
    // Each opening gives the full-height stretch before it, the part under its sill and the part
    // over its head. A 10 m wall, 3 m high, with an opening at 4..6, sill 1 and head 2 becomes
    // 0..4 full, 4..6 at heights 0..1 and 2..3, then 6..10 full.
    for (const Opening& o : open) {
      wallPiece(w, s, o.from, w.base, w.top);
      wallPiece(w, o.from, o.to, w.base, w.base + o.sill);
      wallPiece(w, o.from, o.to, w.base + o.head, w.top);
      s = o.to;
    }
    wallPiece(w, s, length, w.base, w.top);
  }
}

// The pillar texture wraps once around the pillar, its hazard band at the foot.
void BuildingMesher::pillars() {
  for (const Pillar& p : b_.pillars()) {
    float h = p.size * 0.5f;
    float x0 = p.at.x - h, x1 = p.at.x + h, z0 = p.at.y - h, z1 = p.at.y + h;
    float y0 = p.base, y1 = p.top;
    const Vector3 sides[4][4] = {
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
        {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}},
        {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}},
    };
    std::string group = storeyOf(y0);
    for (int i = 0; i < 4; ++i) {
      // Each side takes the next quarter of the picture, so side 2 shows u = 0.5 to 0.75. The v
      // axis spans the whole pillar, with v = 1 at the foot, whatever its height.
      float u0 = i * 0.25f, u1 = u0 + 0.25f;
      Vector2 uv[4] = {{u0, 1.0f}, {u0, 0.0f}, {u1, 0.0f}, {u1, 1.0f}};
      sink(group, "pillar").addQuad(sides[i], uv, 1.0f);
    }
  }
}

void BuildingMesher::kerbs() {
  for (const Kerb& k : b_.kerbs()) {
    float y = b_.level(k.level);
    sink(groupOf(k.level), "hazard").addBox({k.area.x0, y, k.area.z0}, {k.area.x1, y + k.height, k.area.z1}, 1.0f, 4);
  }
}

void BuildingMesher::ramp() {
  const Ramp& r = b_.ramp();
  if (r.topLevel.empty()) return;
  float sgn = r.topX > r.bottomX ? 1.0f : -1.0f;
  // The surface is built from three straight pieces between the ends and the transition points.
  // With topX 30, bottomX 10 and transition 3 these are 10, 13, 27 and 30. Sorting keeps xa below
  // xb, so the quads face up whichever way the ramp falls.
  std::vector<float> xs = {r.bottomX, r.bottomX + sgn * r.transition, r.topX - sgn * r.transition, r.topX};
  std::sort(xs.begin(), xs.end());
  const float k = 1.0f / kFloorTile, kw = r.kerbWidth, kh = r.kerbHeight;
  MeshSink& floor = sink("ramp", "floor_asphalt");
  MeshSink& hazard = sink("ramp", "hazard");
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    float xa = xs[i], xb = xs[i + 1], ya = b_.rampHeight(xa), yb = b_.rampHeight(xb);
    // The road surface stops at the inner edge of the kerb on either side.
    float za = r.z0 + kw, zb = r.z1 - kw;
    Vector3 c[4] = {{xa, ya, za}, {xa, ya, zb}, {xb, yb, zb}, {xb, yb, za}};
    Vector2 uv[4] = {{xa * k, za * k}, {xa * k, zb * k}, {xb * k, zb * k}, {xb * k, za * k}};
    floor.addQuad(c, uv, kCell);
    for (float z : {r.z0, r.z1 - kw}) {
      Vector3 t[4] = {{xa, ya + kh, z}, {xa, ya + kh, z + kw}, {xb, yb + kh, z + kw}, {xb, yb + kh, z}};
      Vector2 tuv[4] = {{xa, 0.0f}, {xa, kw}, {xb, kw}, {xb, 0.0f}};
      hazard.addQuad(t, tuv);
    }
    // Only the kerbs' tops and the sides facing the lane are drawn. This face looks towards +z and
    // the other towards -z, hence their opposite corner order.
    Vector3 south[4] = {{xb, yb, za}, {xb, yb + kh, za}, {xa, ya + kh, za}, {xa, ya, za}};
    Vector3 north[4] = {{xa, ya, zb}, {xa, ya + kh, zb}, {xb, yb + kh, zb}, {xb, yb, zb}};
    Vector2 suv[4] = {{xb, kh}, {xb, 0.0f}, {xa, 0.0f}, {xa, kh}};
    Vector2 nuv[4] = {{xa, kh}, {xa, 0.0f}, {xb, 0.0f}, {xb, kh}};
    hazard.addQuad(south, suv);
    hazard.addQuad(north, nuv);
  }
  // Kerb ends and the striped bands where the ramp meets the decks.
  float yBottom = b_.level(r.bottomLevel), yTop = b_.level(r.topLevel);
  for (float z : {r.z0, r.z1 - kw}) {
    // A 2 cm thick box closes the kerb's end at the foot of the ramp.
    hazard.addBox({r.bottomX - 0.01f, yBottom, z}, {r.bottomX + 0.01f, yBottom + kh, z + kw}, 1.0f, 4 | 8);
  }
  float band = 0.6f;
  // Both bands lie on the decks, just outside the ramp: with topX 30 and bottomX 10 they cover
  // 30..30.6 and 9.4..10. As sgn can turn them round, min and max below keep them facing up.
  float bx0 = r.bottomX - sgn * band, tx0 = r.topX + sgn * band;
  Vector3 lowBand[4] = {{std::min(bx0, r.bottomX), yBottom + kDecalLift, r.z0 + kw},
                        {std::min(bx0, r.bottomX), yBottom + kDecalLift, r.z1 - kw},
                        {std::max(bx0, r.bottomX), yBottom + kDecalLift, r.z1 - kw},
                        {std::max(bx0, r.bottomX), yBottom + kDecalLift, r.z0 + kw}};
  Vector3 highBand[4] = {{std::min(tx0, r.topX), yTop + kDecalLift, r.z0 + kw},
                         {std::min(tx0, r.topX), yTop + kDecalLift, r.z1 - kw},
                         {std::max(tx0, r.topX), yTop + kDecalLift, r.z1 - kw},
                         {std::max(tx0, r.topX), yTop + kDecalLift, r.z0 + kw}};
  Vector2 buv[4] = {{0.0f, 0.0f}, {0.0f, 4.0f}, {0.5f, 4.0f}, {0.5f, 0.0f}};
  hazard.addQuad(lowBand, buv);
  hazard.addQuad(highBand, buv);
}

void BuildingMesher::lamps() {
  for (const Lamp& l : b_.lamps()) {
    if (l.kind == "post") {
      lampPost(l);
    } else {
      ceilingLamp(l);
    }
  }
}

void BuildingMesher::ceilingLamp(const Lamp& l) {
  float y = b_.level(l.level) + b_.clearHeight();
  Vector2 f = directionOf(l.yaw), r = rightOf(f);
  MeshSink& paint = sink(groupOf(l.level), "paint");
  paint.setFlatUv(true);
  // A fixtureOnly lamp gets just a grey, unlit housing here, because scene objects supply its
  // light; the return below leaves out the halo as well.
  paint.setEmissive(!l.fixtureOnly);
  paint.setAlbedo(l.fixtureOnly ? kPoleGrey : kTubeWhite);
  Matrix4x4 place = Matrix4x4::trs({l.at.x, y - 0.08f, l.at.y}, Quaternion::euler(0.0f, l.yaw, 0.0f), Vector3::one());
  paint.addMesh(*MeshBuilder::box({0.2f, 0.07f, 1.5f}), place);
  // Later users of this sink rely on these resets: signs() never sets the emissive flag itself, so
  // a value left on would carry over to its panels.
  paint.setEmissive(false);
  paint.setAlbedo(Color::white());
  paint.setFlatUv(false);
  if (l.fixtureOnly) return;
  MeshSink& glow = sink(groupOf(l.level), "glow");
  glow.setEmissive(true);
  glow.setAlbedo(kCeilingHalo);
  Vector2 a = l.at + f * 1.6f - r * 0.8f, b = l.at + f * 1.6f + r * 0.8f, c = l.at - f * 1.6f + r * 0.8f,
          d = l.at - f * 1.6f - r * 0.8f;
  float gy = y - 0.015f;
  // The halo is a 3.2 by 1.6 m quad, 15 mm under the ceiling, its corners ordered so that it faces
  // down.
  Vector3 q[4] = {{a.x, gy, a.y}, {d.x, gy, d.y}, {c.x, gy, c.y}, {b.x, gy, b.y}};
  Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  glow.addQuad(q, uv);
}

void BuildingMesher::lampPost(const Lamp& l) {
  float y = b_.level(l.level);
  MeshSink& hazard = sink(groupOf(l.level), "hazard");
  hazard.addBox({l.at.x - 0.25f, y, l.at.y - 0.25f}, {l.at.x + 0.25f, y + 0.4f, l.at.y + 0.25f}, 1.0f, 4);
  MeshSink& paint = sink(groupOf(l.level), "paint");
  paint.setFlatUv(true);
  paint.setAlbedo(kPoleGrey);
  Quaternion turn = Quaternion::euler(0.0f, l.yaw, 0.0f);
  // The pole is 4.6 m long around a middle at 2.7, so it runs from the top of the 0.4 m foot to
  // the middle of the lamp head at 5.0.
  paint.addMesh(*MeshBuilder::cylinder(0.08f, 4.6f, 10, false), Matrix4x4::trs({l.at.x, y + 2.7f, l.at.y}, turn, Vector3::one()));
  paint.addMesh(*MeshBuilder::box({0.34f, 0.14f, 1.1f}), Matrix4x4::trs({l.at.x, y + 5.0f, l.at.y}, turn, Vector3::one()));
  // Leaving early must also restore the shared sink; the emissive flag has not been touched yet at
  // this point.
  if (l.fixtureOnly) {
    paint.setAlbedo(Color::white());
    paint.setFlatUv(false);
    return;
  }
  paint.setEmissive(true);
  paint.setAlbedo(kLensWarm);
  Vector2 f = directionOf(l.yaw), r = rightOf(f);
  Vector2 a = l.at + f * 0.5f - r * 0.14f, b = l.at + f * 0.5f + r * 0.14f, c = l.at - f * 0.5f + r * 0.14f,
          d = l.at - f * 0.5f - r * 0.14f;
  // The head's underside is at 5.0 - 0.07 = 4.93, so the lens sits 5 mm below it and does not
  // share its plane.
  float ly = y + 4.925f;
  Vector3 lens[4] = {{a.x, ly, a.y}, {d.x, ly, d.y}, {c.x, ly, c.y}, {b.x, ly, b.y}};
  Vector2 luv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  paint.addQuad(lens, luv);
  paint.setEmissive(false);
  paint.setAlbedo(Color::white());
  paint.setFlatUv(false);
  MeshSink& glow = sink(groupOf(l.level), "glow");
  glow.setEmissive(true);
  glow.setAlbedo(kPostHalo);
  // Two upright quads, 2.6 m wide and 2.4 m high, cross at the post, so that from the side at
  // least one is not seen edge-on.
  for (Vector2 side : {f, r}) {
    Vector2 p0 = l.at - side * 1.3f, p1 = l.at + side * 1.3f;
    float g0 = ly - 1.2f, g1 = ly + 1.2f;
    Vector3 q[4] = {{p0.x, g0, p0.y}, {p0.x, g1, p0.y}, {p1.x, g1, p1.y}, {p1.x, g0, p1.y}};
    Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    glow.addQuad(q, uv);
  }
}

void BuildingMesher::signs() {
  for (const Sign& sg : b_.signs()) {
    float base = b_.level(sg.level);
    Vector3 c{sg.at.x, base + sg.at.y, sg.at.z};
    Quaternion turn = Quaternion::euler(0.0f, sg.facing, 0.0f);
    MeshSink& paint = sink(groupOf(sg.level), "paint");
    paint.setFlatUv(true);
    paint.setAlbedo(kSignBlue);
    paint.addMesh(*MeshBuilder::box({sg.size.x, sg.size.y, 0.08f}), Matrix4x4::trs(c, turn, Vector3::one()));
    paint.setAlbedo(kPoleGrey);
    float ceiling = base + b_.clearHeight();
    // A sign hangs from the ceiling if it fits below it and is not on the ramp's upper level;
    // otherwise it stands on the ground. With 3.9 m clear height and a 0.6 m panel centred at 2.6,
    // the rods span 2.9..3.9 when hanging and 0..2.3 when standing.
    bool hangs = c.y + sg.size.y * 0.5f < ceiling && sg.level != b_.ramp().topLevel;
    float rodTop = hangs ? ceiling : c.y - sg.size.y * 0.5f;
    float rodBottom = hangs ? c.y + sg.size.y * 0.5f : base;
    Vector2 right = rightOf(directionOf(sg.facing));
    for (float side : {-0.35f, 0.35f}) {
      float off = side * sg.size.x;
      Vector3 at{c.x + right.x * off, (rodTop + rodBottom) * 0.5f, c.z + right.y * off};
      paint.addMesh(*MeshBuilder::box({0.05f, rodTop - rodBottom, 0.05f}), Matrix4x4::trs(at, turn, Vector3::one()));
    }
    paint.setAlbedo(Color::white());
    paint.setFlatUv(false);
    // The white arrow on the panel's front, as the viewer sees it.
    Vector3 n = turn * Vector3::forward();
    // The viewer looks along -n, so rt is the viewer's right and not the panel's own.
    Vector3 up = Vector3::up(), rt = Vector3::cross(up, -n);
    float a = sg.arrow * 3.14159265f / 180.0f;
    // Turns the arrow's axes clockwise for the viewer: at 90 degrees u2 becomes rt, so the tip
    // points right.
    Vector3 u2 = up * std::cos(a) + rt * std::sin(a), r2 = rt * std::cos(a) - up * std::sin(a);
    float s = sg.size.y * 0.42f;
    // The panel is 0.08 deep, so 0.045 from its middle puts the arrow 5 mm in front of the face.
    Vector3 m = c + n * 0.045f;
    Vector3 q[4] = {m + u2 * s - r2 * s, m + u2 * s + r2 * s, m - u2 * s + r2 * s, m - u2 * s - r2 * s};
    Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshSink& decals = sink(groupOf(sg.level), "arrow_paint");
    decals.setEmissive(true);
    decals.addQuad(q, uv);
    // floorArrows() runs later and may use this same sink, so the flag must not stay on.
    decals.setEmissive(false);
  }
}

void BuildingMesher::decal(MeshSink& s, Vector2 c, float y, Vector2 f, float hl, float hw) {
  decalPart(s, c, y, f, hl, hw, {0.0f, 0.0f, 1.0f, 1.0f});
}

void BuildingMesher::decalPart(MeshSink& s, Vector2 c, float y, Vector2 f, float hl, float hw, const Area& part) {
  Vector2 r = rightOf(f);
  // u runs from -right to +right, v from the front edge to the back.
  auto at = [&](float u, float v) {
    // Position and texture coordinates both come from the same u and v, so a part shows its piece
    // of the picture in place, without shifting or stretching it. For hw = 1.5, u from 0 to 0.034
    // is a strip about 10 cm wide at the left edge.
    Vector2 p = c + r * ((u * 2.0f - 1.0f) * hw) + f * ((1.0f - v * 2.0f) * hl);
    return Vector3{p.x, y, p.y};
  };
  Vector3 q[4] = {at(part.x0, part.z0), at(part.x1, part.z0), at(part.x1, part.z1), at(part.x0, part.z1)};
  Vector2 uv[4] = {{part.x0, part.z0}, {part.x1, part.z0}, {part.x1, part.z1}, {part.x0, part.z1}};
  s.addQuad(q, uv, kCell);
}

void BuildingMesher::bayLines() {
  for (const BayRow& row : b_.rows()) {
    MeshSink& s = sink(groupOf(row.level), "bay_lines");
    for (int i = 0; i < row.count; ++i) {
      // Bays are counted from 0 within their row, and bay() throws if the reference built here is
      // unknown.
      Bay bay = b_.bay(row.id + "." + std::to_string(i));
      Vector2 c{bay.center.x, bay.center.z};
      float y = bay.center.y + kDecalLift;
      // hl is measured along into and hw along the row. Parallel bays swap the two sizes: 3.0 by
      // 5.4 then reaches 3.0 m from the aisle and takes 5.4 m of the row.
      float hl = row.parallel ? row.width * 0.5f : row.depth * 0.5f;
      float hw = row.parallel ? row.depth * 0.5f : row.width * 0.5f;
      // Only the painted strips of the bay's picture: the rest of it is clear, and a software
      // renderer pays for every blended pixel of it.
      decalPart(s, c, y, row.into, hl, hw, {0.0f, 0.0f, kBayLineU, 1.0f});
      decalPart(s, c, y, row.into, hl, hw, {1.0f - kBayLineU, 0.0f, 1.0f, 1.0f});
      // Fills only the gap between the two side strips, so no blended pixel is drawn twice where
      // the lines meet.
      decalPart(s, c, y, row.into, hl, hw, {kBayLineU, kBayRearV0, 1.0f - kBayLineU, kBayRearV1});
    }
  }
}

void BuildingMesher::floorArrows() {
  for (const FloorArrow& a : b_.arrows()) {
    // Lies another 2 mm above the bay lines, so the two kinds of paint never share a plane.
    decal(sink(groupOf(a.level), "arrow_paint"), a.at, b_.level(a.level) + kDecalLift + 0.002f, directionOf(a.heading),
          1.5f, 0.75f);
  }
}

std::vector<StaticBox> BuildingMesher::colliders() const {
  std::vector<StaticBox> out;
  for (const auto& [level, y] : b_.levels()) {
    // The upper deck's box is only as thick as its slab, so it does not reach into the clear
    // height below; lower ground gets 0.5 m. The box hangs below y, which leaves its top exactly
    // at floor level.
    float thick = b_.ramp().topLevel.empty() || y < b_.level(b_.ramp().topLevel) - 0.5f ? 0.5f : b_.slab();
    int n = 0;
    for (const Area& a : b_.slabsOf(level)) {
      out.push_back({"slab_" + level + "_" + std::to_string(n++),
                     {(a.x0 + a.x1) * 0.5f, y - thick * 0.5f, (a.z0 + a.z1) * 0.5f},
                     {a.width(), thick, a.depth()},
                     {}});
    }
  }
  int n = 0;
  for (const Wall& w : b_.walls()) {
    Vector2 mid = (w.from + w.to) * 0.5f;
    float length = Vector2::distance(w.from, w.to);
    bool alongX = w.from.y == w.to.y;
    Vector3 size = alongX ? Vector3{length, w.top - w.base, w.thickness} : Vector3{w.thickness, w.top - w.base, length};
    // One box covers the wall's whole length and height, openings included.
    out.push_back({"wall_" + std::to_string(n++), {mid.x, (w.base + w.top) * 0.5f, mid.y}, size, {}});
  }
  n = 0;
  for (const Pillar& p : b_.pillars()) {
    out.push_back({"pillar_" + std::to_string(n++), {p.at.x, (p.base + p.top) * 0.5f, p.at.y},
                   {p.size, p.top - p.base, p.size}, {}});
  }
  n = 0;
  for (const Kerb& k : b_.kerbs()) {
    float y = b_.level(k.level);
    out.push_back({"kerb_" + std::to_string(n++),
                   {(k.area.x0 + k.area.x1) * 0.5f, y + k.height * 0.5f, (k.area.z0 + k.area.z1) * 0.5f},
                   {k.area.width(), k.height, k.area.depth()},
                   {}});
  }
  n = 0;
  for (const Lamp& l : b_.lamps()) {
    if (l.kind != "post") continue;
    float y = b_.level(l.level);
    // The box is as wide as the post's foot for its full 5.2 m, not as slim as the pole.
    out.push_back({"lamp_post_" + std::to_string(n++), {l.at.x, y + 2.6f, l.at.y}, {0.5f, 5.2f, 0.5f}, {}});
  }
  const Ramp& r = b_.ramp();
  if (!r.topLevel.empty()) {
    float sgn = r.topX > r.bottomX ? 1.0f : -1.0f;
    // These must stay the same breakpoints as in ramp(), or the collision surface would part from
    // the drawn one.
    std::vector<float> xs = {r.bottomX, r.bottomX + sgn * r.transition, r.topX - sgn * r.transition, r.topX};
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      float xa = xs[i], xb = xs[i + 1], ya = b_.rampHeight(xa), yb = b_.rampHeight(xb);
      Vector3 along = Vector3{xb - xa, yb - ya, 0.0f};
      float length = along.magnitude();
      Vector3 dir = along / length;
      // Points up because the sorted stations make dir.x positive. The stations must differ, since
      // a piece of zero length has no direction.
      Vector3 normal{-dir.y, dir.x, 0.0f};
      Vector3 euler = Quaternion::fromToRotation(Vector3::right(), dir).eulerAngles();
      Vector3 mid{(xa + xb) * 0.5f, (ya + yb) * 0.5f, 0.0f};
      const float thick = 0.4f;
      // Moves the box half its thickness down along the normal, so that its top face is the
      // driving surface.
      Vector3 c = mid - normal * (thick * 0.5f);
      out.push_back({"ramp_" + std::to_string(i), {c.x, c.y, (r.z0 + r.z1) * 0.5f}, {length, thick, r.z1 - r.z0}, euler});
      float kt = r.kerbHeight + thick;
      // The kerb's box reaches from the ramp box's underside to the kerb's top: with height 0.15
      // and thickness 0.4 it is 0.55 thick and centred 0.125 below the surface.
      Vector3 kc = mid + normal * (r.kerbHeight - kt * 0.5f);
      int side = 0;
      for (float z : {r.z0 + r.kerbWidth * 0.5f, r.z1 - r.kerbWidth * 0.5f}) {
        out.push_back({"ramp_kerb_" + std::to_string(i) + "_" + std::to_string(side++), {kc.x, kc.y, z},
                       {length, kt, r.kerbWidth}, euler});
      }
    }
  }
  return out;
}

}  // namespace scene_gen
