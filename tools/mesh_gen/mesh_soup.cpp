#include "tools/mesh_gen/mesh_soup.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/mathf.h"

namespace mesh_gen {
namespace {

// Corners closer than this are the same point; triangles smaller than kMinArea are slivers
// left where a section collapses (a wheel well outside the arches, a greenhouse of no height).
constexpr float kWeldStep = 1e-4f;
constexpr float kMinArea = 1e-8f;

int64_t grid(float v, float step) { return std::llround(static_cast<double>(v) / step); }

struct PointKey {
  int64_t x, y, z;
  bool operator==(const PointKey&) const = default;
};
struct PointHash {
  size_t operator()(const PointKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};
PointKey keyOf(const Vector3& p) { return {grid(p.x, kWeldStep), grid(p.y, kWeldStep), grid(p.z, kWeldStep)}; }

// Every attribute of a finished vertex, on a grid fine enough that only equal vertices meet.
using VertexKey = std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                             int64_t, int64_t>;

VertexKey vertexKey(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
  auto g = [](float v, float step) { return grid(v, step); };
  return {g(p.x, kWeldStep), g(p.y, kWeldStep), g(p.z, kWeldStep), g(n.x, 1e-4f), g(n.y, 1e-4f), g(n.z, 1e-4f),
          g(uv.x, 1e-5f),    g(uv.y, 1e-5f),    g(c.r, 1e-3f),     g(c.g, 1e-3f), g(c.b, 1e-3f), g(c.a, 1e-3f)};
}

bool isWhite(const Color& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f; }

}  // namespace

void MeshSoup::triangle(int submesh, const Corner& a, const Corner& b, const Corner& c) {
  triangles_.push_back({submesh, {a, b, c}});
}

void MeshSoup::quad(int submesh, const Corner& bl, const Corner& tl, const Corner& tr, const Corner& br) {
  triangle(submesh, bl, tl, tr);
  triangle(submesh, bl, tr, br);
}

void MeshSoup::append(const MeshSoup& other, const engine::core::Matrix4x4& transform) {
  for (Triangle t : other.triangles_) {
    for (Corner& c : t.c) c.position = transform.multiplyPoint3x4(c.position);
    triangles_.push_back(t);
  }
}

std::shared_ptr<engine::core::Mesh> MeshSoup::build(float creaseDegrees) const {
  // Face normals weighted by area; slivers are left out.
  std::vector<size_t> kept;
  std::vector<Vector3> weighted, unit;
  for (size_t i = 0; i < triangles_.size(); ++i) {
    const Corner* c = triangles_[i].c;
    Vector3 n = Vector3::cross(c[1].position - c[0].position, c[2].position - c[0].position) * 0.5f;
    float area = n.magnitude();
    if (!(area > kMinArea)) continue;
    kept.push_back(i);
    weighted.push_back(n);
    unit.push_back(n / area);
  }
  std::unordered_map<PointKey, std::vector<size_t>, PointHash> around;  // point -> kept triangles
  for (size_t k = 0; k < kept.size(); ++k) {
    for (const Corner& c : triangles_[kept[k]].c) around[keyOf(c.position)].push_back(k);
  }
  float minCos = std::cos(creaseDegrees * engine::core::mathf::kDeg2Rad);
  auto mesh = std::make_shared<engine::core::Mesh>();
  mesh->submeshes.resize(static_cast<size_t>(submeshCount_));
  std::map<VertexKey, uint32_t> index;
  bool coloured = false;
  for (size_t k = 0; k < kept.size(); ++k) {
    const Triangle& t = triangles_[kept[k]];
    uint32_t corners[3];
    for (int i = 0; i < 3; ++i) {
      const Corner& c = t.c[i];
      Vector3 sum;
      for (size_t other : around[keyOf(c.position)]) {
        if (Vector3::dot(unit[other], unit[k]) >= minCos) sum += weighted[other];
      }
      // Small triangles sum to less than normalized() accepts: divide by the length itself,
      // which is never zero since the triangle's own normal is part of the sum.
      Vector3 n = sum / sum.magnitude();
      auto [it, added] = index.try_emplace(vertexKey(c.position, n, c.uv, c.color),
                                           static_cast<uint32_t>(mesh->vertices.size()));
      if (added) {
        mesh->vertices.push_back(c.position);
        mesh->normals.push_back(n);
        mesh->uv.push_back(c.uv);
        mesh->colors.push_back(c.color);
        coloured = coloured || !isWhite(c.color);
      }
      corners[i] = it->second;
    }
    // Corners closer than the weld step took one position: what is left may be a sliver.
    const auto& v = mesh->vertices;
    if (!(Vector3::cross(v[corners[1]] - v[corners[0]], v[corners[2]] - v[corners[0]]).magnitude() * 0.5f > kMinArea)) continue;
    auto& list = mesh->submeshes[static_cast<size_t>(t.submesh)];
    list.insert(list.end(), corners, corners + 3);
  }
  if (!coloured) mesh->colors.clear();
  return mesh;
}

}  // namespace mesh_gen
