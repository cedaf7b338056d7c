/*
 * Derives six planes from a clip matrix and tests boxes against them.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace engine::render {

Frustum::Frustum(const core::Matrix4x4& m) {
  auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  auto r3 = row(3);
  for (int i = 0; i < 6; ++i) {
    auto r = row(i / 2);
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    // Plane 0 is row 3 plus row 0 (x >= -w), plane 1 row 3 minus row 0 (x <= w); y and z follow.
    // Normals stay unnormalised, as sees needs only the sign.
    planes_[static_cast<size_t>(i)] = {{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]},
                                       r3[3] + sign * r[3]};
  }
}

bool Frustum::sees(const core::Bounds& b) const {
  for (const Plane& p : planes_) {
    // How far the box extends from its centre along the normal.
    float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                  std::fabs(p.normal.z) * b.extents.z;
    if (core::Vector3::dot(p.normal, b.center) + p.d + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine::render
