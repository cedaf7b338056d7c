#include "tools/scene_gen/district_mesher.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace scene_gen {
namespace {

constexpr float kTile = 4.0f;
constexpr float kCell = 2.0f;
constexpr float kStorey = 3.0f;
constexpr float kWindowEvery = 3.2f;
constexpr engine::core::Color kWindowLit{1.0f, 0.84f, 0.52f, 1.0f};
constexpr engine::core::Color kWindowDark{0.16f, 0.2f, 0.3f, 1.0f};

// A vertical face between the ground points a and b from y0 to y1, looking along `n`.
void face(MeshSink& s, Vector2 a, Vector2 b, float y0, float y1, Vector2 n, float cell = kCell) {
  Vector2 right{-n.y, n.x};
  if (Vector2::dot(b - a, right) < 0.0f) std::swap(a, b);
  float u0 = Vector2::dot(a, right) / kTile, u1 = Vector2::dot(b, right) / kTile;
  Vector3 c[4] = {{a.x, y0, a.y}, {a.x, y1, a.y}, {b.x, y1, b.y}, {b.x, y0, b.y}};
  Vector2 uv[4] = {{u0, y0 / kTile}, {u0, y1 / kTile}, {u1, y1 / kTile}, {u1, y0 / kTile}};
  s.addQuad(c, uv, cell);
}

// A stable pseudo-random choice per window, so that the lit windows do not form a pattern.
bool lit(int i, int storey, float seed) {
  unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(storey * 19349663) ^
               static_cast<unsigned>(seed * 83492791.0f);
  return (h % 5u) < 2u;
}

constexpr float kWindowHalfWidth = 0.55f;
constexpr float kWindowOverlap = 0.05f;
constexpr float kWindowRecess = 0.005f;
constexpr float kCorniceDepth = 0.45f;

// Where a front's windows are: their centres along it and their storeys' bottom and top.
struct FacadeWindows {
  std::vector<float> columns;
  std::vector<std::pair<float, float>> rows;
  int firstStorey = 1;
};

FacadeWindows windowsOf(const Facade& f, float length) {
  FacadeWindows w;
  int count = static_cast<int>(std::floor((length - 1.0f) / kWindowEvery));
  if (count <= 0) return w;
  float margin = (length - count * kWindowEvery) * 0.5f;
  for (int i = 0; i < count; ++i) w.columns.push_back(margin + kWindowEvery * (i + 0.5f));
  w.firstStorey = std::max(1, static_cast<int>(std::ceil(f.base / kStorey)));
  for (int storey = w.firstStorey; (storey + 1) * kStorey <= f.height; ++storey) {
    float y0 = storey * kStorey + 0.6f;
    w.rows.push_back({y0, y0 + 1.5f});
  }
  return w;
}

// The skip bit of a box's face that looks the other way from `face` (into the house).
unsigned backFaceOf(Vector2 face) {
  if (face.x > 0.5f) return 1;
  if (face.x < -0.5f) return 2;
  return face.y > 0.5f ? 16 : 32;
}


// The view test of the sun looks ahead almost level (2 degrees up) from the camera, so a roof slab
// above is never in its way. What hides a low sun from under a roof is the roof's edge ahead: a
// tunnel's lintel over each mouth and a viaduct's girder along each side, down to where the
// camera rides. Cars pass well below them.
constexpr float kLintelBottom = 2.7f;
constexpr float kGirderBottom = 2.5f;
constexpr float kEdgeThickness = 0.4f;

struct EdgeBox {
  Vector3 min, max;
};

// The two edges of a covered area across the way through it (its longer side runs with the way).
std::vector<EdgeBox> coverEdges(const Area& a, float bottom, float top) {
  const float t = kEdgeThickness;
  if (a.width() >= a.depth()) {
    return {{{a.x0, bottom, a.z0}, {a.x0 + t, top, a.z1}}, {{a.x1 - t, bottom, a.z0}, {a.x1, top, a.z1}}};
  }
  return {{{a.x0, bottom, a.z0}, {a.x1, top, a.z0 + t}}, {{a.x0, bottom, a.z1 - t}, {a.x1, top, a.z1}}};
}

// A viaduct's streets pass under it across its length: its girders stand along its long sides.
std::vector<EdgeBox> girders(const Viaduct& v) {
  const Area& a = v.area;
  const float t = kEdgeThickness;
  if (a.depth() > a.width()) {
    return {{{a.x0, kGirderBottom, a.z0}, {a.x0 + t, v.underside, a.z1}},
            {{a.x1 - t, kGirderBottom, a.z0}, {a.x1, v.underside, a.z1}}};
  }
  return {{{a.x0, kGirderBottom, a.z0}, {a.x1, v.underside, a.z0 + t}},
          {{a.x0, kGirderBottom, a.z1 - t}, {a.x1, v.underside, a.z1}}};
}

StaticBox boxCollider(const std::string& name, const EdgeBox& b) {
  return {name, (b.min + b.max) * 0.5f, b.max - b.min, {}};
}
}  // namespace

// One chunk a material: the generator cuts the district into tiles afterwards.
MeshSink& DistrictMesher::sink(const std::string& material) { return sinks_[material]; }

std::vector<Chunk> DistrictMesher::chunks() {
  quays();
  facades();
  viaducts();
  tunnels();
  std::vector<Chunk> out;
  for (auto& [material, s] : sinks_) {
    if (s.empty()) continue;
    s.bake([this](const Vector3& p, const Vector3& n) { return light_.at(p, n); });
    out.push_back({"district", material, s.release()});
  }
  return out;
}

std::shared_ptr<engine::core::Mesh> DistrictMesher::water() const {
  MeshSink s;
  float y = d_.waterLevel();
  for (const Area& a : d_.water()) {
    Vector3 c[4] = {{a.x0, y, a.z0}, {a.x0, y, a.z1}, {a.x1, y, a.z1}, {a.x1, y, a.z0}};
    const float k = 1.0f / 8.0f;
    Vector2 uv[4] = {{a.x0 * k, a.z0 * k}, {a.x0 * k, a.z1 * k}, {a.x1 * k, a.z1 * k}, {a.x1 * k, a.z0 * k}};
    s.addQuad(c, uv);
  }
  return s.release();
}

// The stone walls of the canal from under the water up to the street, facing the water.
void DistrictMesher::quays() {
  float y0 = d_.waterLevel() - 0.4f;
  for (const Area& a : d_.water()) {
    MeshSink& s = sink("Channel/quay");
    face(s, {a.x0, a.z0}, {a.x1, a.z0}, y0, 0.0f, {0, 1});
    face(s, {a.x0, a.z1}, {a.x1, a.z1}, y0, 0.0f, {0, -1});
    face(s, {a.x0, a.z0}, {a.x0, a.z1}, y0, 0.0f, {1, 0});
    face(s, {a.x1, a.z0}, {a.x1, a.z1}, y0, 0.0f, {-1, 0});
  }
}

// House fronts: the wall, a cornice, and windows on every storey above the ground floor, some lit.
// The wall leaves a hole where each window shows and stops under the cornice, so that no pixel
// of it is drawn where something in front hides it; a window sits a little behind the wall's
// plane and reaches kWindowOverlap beyond its hole, so nothing shows through the hole's edge.
void DistrictMesher::facades() {
  for (const Facade& f : d_.facades()) {
    MeshSink& windows = sink("paint");
    windows.setEmissive(true);
    windows.setFlatUv(true);
    Vector2 along = (f.to - f.from).normalized();
    float length = Vector2::distance(f.from, f.to);
    float corniceBottom = f.height - kCorniceDepth;
    Vector2 a = f.from, b = f.to, c = f.from + f.face * 0.25f, e = f.to + f.face * 0.25f;
    sink("Channel/stone").addBox({std::min({a.x, b.x, c.x, e.x}), corniceBottom, std::min({a.y, b.y, c.y, e.y})},
                                 {std::max({a.x, b.x, c.x, e.x}), f.height, std::max({a.y, b.y, c.y, e.y})}, kTile,
                                 backFaceOf(f.face));
    FacadeWindows w = windowsOf(f, length);
    MeshSink& wall = sink("Channel/" + f.material);
    auto at = [&](float s) { return f.from + along * s; };
    float y = f.base;
    for (const auto& [y0, y1] : w.rows) {
      face(wall, f.from, f.to, y, y0, f.face);
      float s = 0.0f;
      for (float mid : w.columns) {
        face(wall, at(s), at(mid - kWindowHalfWidth), y0, y1, f.face);
        s = mid + kWindowHalfWidth;
      }
      face(wall, at(s), f.to, y0, y1, f.face);
      y = y1;
    }
    face(wall, f.from, f.to, y, corniceBottom, f.face);
    Vector2 in = f.face * -kWindowRecess;
    for (size_t row = 0; row < w.rows.size(); ++row) {
      auto [y0, y1] = w.rows[row];
      for (size_t i = 0; i < w.columns.size(); ++i) {
        Vector2 mid = at(w.columns[i]) + in;
        windows.setAlbedo(lit(static_cast<int>(i), w.firstStorey + static_cast<int>(row), f.from.x + 3.0f * f.from.y)
                              ? kWindowLit
                              : kWindowDark);
        float half = kWindowHalfWidth + kWindowOverlap;
        face(windows, mid - along * half, mid + along * half, y0 - kWindowOverlap, y1 + kWindowOverlap, f.face, 0.0f);
      }
    }
  }
}

void DistrictMesher::viaducts() {
  for (const Viaduct& v : d_.viaducts()) {
    const Area& a = v.area;
    MeshSink& stone = sink("Channel/stone");
    stone.addBox({a.x0, v.underside, a.z0}, {a.x1, v.underside + v.thickness, a.z1}, kTile, 0, kCell);
    // Parapets along the deck's long sides.
    bool alongZ = a.depth() > a.width();
    if (alongZ) {
      stone.addBox({a.x0, v.underside + v.thickness, a.z0}, {a.x0 + 0.3f, v.underside + v.thickness + 1.0f, a.z1}, kTile, 4);
      stone.addBox({a.x1 - 0.3f, v.underside + v.thickness, a.z0}, {a.x1, v.underside + v.thickness + 1.0f, a.z1}, kTile, 4);
    } else {
      stone.addBox({a.x0, v.underside + v.thickness, a.z0}, {a.x1, v.underside + v.thickness + 1.0f, a.z0 + 0.3f}, kTile, 4);
      stone.addBox({a.x0, v.underside + v.thickness, a.z1 - 0.3f}, {a.x1, v.underside + v.thickness + 1.0f, a.z1}, kTile, 4);
    }
    for (const EdgeBox& g : girders(v)) stone.addBox(g.min, g.max, kTile, 0, kCell);
    float h = v.pierSize * 0.5f;
    for (const Vector2& p : v.piers) {
      stone.addBox({p.x - h, d_.waterLevel() - 0.4f, p.y - h}, {p.x + h, v.underside, p.y + h}, kTile, 4 | 8, kCell);
    }
  }
}

void DistrictMesher::tunnels() {
  for (const Tunnel& t : d_.tunnels()) {
    const Area& a = t.area;
    MeshSink& roof = sink("Channel/tunnel");
    roof.addBox({a.x0, t.height, a.z0}, {a.x1, t.height + t.thickness, a.z1}, kTile, 8, kCell);
    for (const EdgeBox& e : coverEdges(a, kLintelBottom, t.height)) roof.addBox(e.min, e.max, kTile, 0, kCell);
  }
}

std::vector<StaticBox> DistrictMesher::colliders() const {
  std::vector<StaticBox> out;
  for (const Viaduct& v : d_.viaducts()) {
    const Area& a = v.area;
    out.push_back({"sunBlocker_Bridge", {(a.x0 + a.x1) * 0.5f, v.underside + v.thickness * 0.5f, (a.z0 + a.z1) * 0.5f},
                   {a.width(), v.thickness, a.depth()}, {}});
    for (const EdgeBox& g : girders(v)) out.push_back(boxCollider("sunBlocker_Bridge", g));
    for (const Vector2& p : v.piers) {
      float y0 = d_.waterLevel() - 0.4f;
      out.push_back({"pier", {p.x, (y0 + v.underside) * 0.5f, p.y}, {v.pierSize, v.underside - y0, v.pierSize}, {}});
    }
  }
  for (const Tunnel& t : d_.tunnels()) {
    const Area& a = t.area;
    out.push_back({"sunBlocker_Tunnel", {(a.x0 + a.x1) * 0.5f, t.height + t.thickness * 0.5f, (a.z0 + a.z1) * 0.5f},
                   {a.width(), t.thickness, a.depth()}, {}});
    for (const EdgeBox& e : coverEdges(a, kLintelBottom, t.height)) out.push_back(boxCollider("sunBlocker_Tunnel", e));
  }
  return out;
}

}  // namespace scene_gen
