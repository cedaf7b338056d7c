/*
 * Builds one mesh by appending vertices and triangles, then colours it in a separate pass. Quads,
 * boxes and placed meshes all go through addVertex, which stamps each vertex with the albedo, glow
 * and uv settings in force at that moment, so the setters must be called before the faces they
 * concern. bake() multiplies light into the stored albedos, and release() hands the mesh over and
 * starts an empty one.
 */
#include "tools/scene_gen/mesh_sink.h"

#include <algorithm>
#include <cmath>

namespace scene_gen {
namespace {

// The small slack keeps rounding noise from adding a cell: a ratio of 4.00001 gives 4, not 5. A
// length of zero still gives one cell, so addQuad never divides by zero.
int cellsAlong(float length, float cell) {
  if (cell <= 0.0f) return 1;
  return std::max(1, static_cast<int>(std::ceil(length / cell - 1e-4f)));
}

// Corner 0 lies at s=0, t=0, corner 1 at t=1, corner 2 at s=t=1 and corner 3 at s=1, so t runs
// along the edge 0-1 and s along 0-3.
template <class T>
T bilinear(const T (&c)[4], float s, float t) {
  return c[0] * ((1 - s) * (1 - t)) + c[1] * ((1 - s) * t) + c[2] * (s * t) + c[3] * (s * (1 - t));
}

}  // namespace

// Triangles are appended to submeshes[0], so that entry has to exist from the start.
MeshSink::MeshSink() : mesh_(std::make_shared<engine::core::Mesh>()) { mesh_->submeshes.resize(1); }

// Every per-vertex array grows by one here, which keeps them in step for bake(). The colour starts
// as the plain albedo, and that is what glowing vertices keep.
uint32_t MeshSink::addVertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
  mesh_->vertices.push_back(p);
  mesh_->normals.push_back(n);
  mesh_->uv.push_back(flatUv_ ? flatUvValue_ : uv);
  mesh_->uv2.push_back(Vector2{0.0f, 0.0f});
  mesh_->colors.push_back(albedo_);
  albedos_.push_back(albedo_);
  emissives_.push_back(emissive_);
  return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void MeshSink::addQuad(const Vector3 (&c)[4], const Vector2 (&uv)[4], float cell) {
  Vector3 normal = Vector3::cross(c[1] - c[0], c[3] - c[0]).normalized();
  // The longer of two opposite edges sets the count, so cells stay within the limit on an uneven
  // quad too.
  int segS = cellsAlong(std::max((c[3] - c[0]).magnitude(), (c[2] - c[1]).magnitude()), cell);
  int segT = cellsAlong(std::max((c[1] - c[0]).magnitude(), (c[2] - c[3]).magnitude()), cell);
  uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
  for (int i = 0; i <= segS; ++i) {
    for (int j = 0; j <= segT; ++j) {
      float s = static_cast<float>(i) / segS, t = static_cast<float>(j) / segT;
      addVertex(bilinear(c, s, t), normal, bilinear(uv, s, t));
    }
  }
  // Vertices were added row by row, segT + 1 to a row. With segS=2 and segT=3 there are 12
  // vertices, at(1, 0) is first + 4, and 12 triangles follow.
  auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (segT + 1) + j); };
  std::vector<uint32_t>& tris = mesh_->submeshes[0];
  for (int i = 0; i < segS; ++i) {
    for (int j = 0; j < segT; ++j) {
      uint32_t a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j + 1), d = at(i + 1, j);
      tris.insert(tris.end(), {a, b, cc, a, cc, d});
    }
  }
}

void MeshSink::addBox(const Vector3& lo, const Vector3& hi, float tile, unsigned skip, float cell) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  const float k = 1.0f / tile;
  auto side = [&](unsigned bit, const Vector3 (&c)[4], float u0, float u1) {
    if (skip & bit) return;
    // The uv come from world coordinates, so the pattern runs on between adjoining boxes: with
    // tile 2, a box from x=4 to 6 ends at u=3, where its neighbour begins.
    Vector2 uv[4] = {{u0 * k, -c[0].y * k}, {u0 * k, -c[1].y * k}, {u1 * k, -c[2].y * k}, {u1 * k, -c[3].y * k}};
    addQuad(c, uv, cell);
  };
  side(1, {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}, -z1, -z0);
  side(2, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, z0, z1);
  side(16, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, x0, x1);
  side(32, {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}, -x1, -x0);
  if (!(skip & 8)) {
    Vector3 c[4] = {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}};
    Vector2 uv[4] = {{x0 * k, z0 * k}, {x0 * k, z1 * k}, {x1 * k, z1 * k}, {x1 * k, z0 * k}};
    addQuad(c, uv, cell);
  }
  if (!(skip & 4)) {
    Vector3 c[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
    Vector2 uv[4] = {{x0 * k, z0 * k}, {x1 * k, z0 * k}, {x1 * k, z1 * k}, {x0 * k, z1 * k}};
    addQuad(c, uv, cell);
  }
}

// Flattens all sub-meshes into the single one, shifting their indices by the vertices already
// present. The source's own colours are not taken over; the current albedo applies.
void MeshSink::addMesh(const engine::core::Mesh& m, const engine::core::Matrix4x4& placement) {
  uint32_t first = static_cast<uint32_t>(mesh_->vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vector3 n = i < m.normals.size() ? placement.multiplyVector(m.normals[i]).normalized() : Vector3::up();
    Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{0.0f, 0.0f};
    addVertex(placement.multiplyPoint3x4(m.vertices[i]), n, uv);
  }
  std::vector<uint32_t>& tris = mesh_->submeshes[0];
  for (const auto& sub : m.submeshes) {
    for (uint32_t index : sub) tris.push_back(first + index);
  }
}

void MeshSink::bake(const std::function<Color(const Vector3&, const Vector3&)>& light) {
  for (size_t i = 0; i < mesh_->vertices.size(); ++i) {
    if (emissives_[i]) continue;
    Color l = light(mesh_->vertices[i], mesh_->normals[i]);
    const Color& a = albedos_[i];
    // Starts from the stored albedo and not the current colour, so a second bake replaces the
    // first instead of darkening it further.
    mesh_->colors[i] = {l.r * a.r, l.g * a.g, l.b * a.b, a.a};
  }
}

// The albedo, glow and flat uv settings survive a release; only the per-vertex data is reset, to
// match the new empty mesh.
std::shared_ptr<engine::core::Mesh> MeshSink::release() {
  auto out = mesh_;
  mesh_ = std::make_shared<engine::core::Mesh>();
  mesh_->submeshes.resize(1);
  albedos_.clear();
  emissives_.clear();
  return out;
}

}  // namespace scene_gen
