#pragma once
// Geometry of a mesh: vertices with normals, texture and lightmap coordinates, colours, and one
// index list per sub-mesh. Rendering uploads it; physics builds colliders from it.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine::core {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
};

class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "Mesh";

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Vector2> uv2;  // lightmap coordinates
  std::vector<Color> colors;
  // Triangles (three indices each), one list per sub-mesh (one material each).
  std::vector<std::vector<uint32_t>> submeshes;

  // Call after changing the data, so that copies made from it (GPU buffers) are renewed.
  void markChanged() { ++version_; }
  uint64_t version() const { return version_; }

  Bounds bounds() const {
    if (vertices.empty()) return {};
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
      lo = Vector3::min(lo, v);
      hi = Vector3::max(hi, v);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  size_t triangleCount() const {
    size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
  }

 private:
  uint64_t version_ = 1;
};

}  // namespace engine::core
