#include "tools/scene_gen/sky_backdrop.h"

#include <cmath>
#include <numbers>

namespace scene_gen {

using engine::core::Color;
using engine::core::Vector2;
using engine::core::Vector3;

std::shared_ptr<engine::core::Mesh> SkyBackdrop::mesh() {
  auto m = std::make_shared<engine::core::Mesh>();
  m->submeshes.resize(1);
  auto& tris = m->submeshes[0];
  auto vertex = [&](Vector3 p, Vector3 n, Vector2 uv) {
    m->vertices.push_back(p);
    m->normals.push_back(n);
    m->uv.push_back(uv);
    m->uv2.push_back({0.0f, 0.0f});
    m->colors.push_back(Color::white());
    return static_cast<uint32_t>(m->vertices.size() - 1);
  };
  // The ring: a column of two vertices at every step, the last one repeating the first with the
  // strip's end coordinate, so that it wraps without a seam. u runs clockwise seen from above,
  // which reads left to right from inside; v is 0 at the bottom.
  for (int i = 0; i <= kSegments; ++i) {
    const float a = -2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const Vector3 out{std::cos(a), 0.0f, std::sin(a)};
    const float u = static_cast<float>(kTurns * i) / kSegments;
    vertex(out * kRadius + Vector3{0.0f, kBottom, 0.0f}, -out, {u, 0.0f});
    vertex(out * kRadius + Vector3{0.0f, kTop, 0.0f}, -out, {u, 1.0f});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(kSegments); ++i) {
    const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    // Clockwise as seen from the centre.
    tris.insert(tris.end(), {t0, t1, b1, t0, b1, b0});
  }
  // The ground below it, in the strip's bottom colour.
  const uint32_t centre = vertex({0.0f, kBottom, 0.0f}, Vector3::up(), {0.5f, 0.0f});
  for (uint32_t i = 0; i < static_cast<uint32_t>(kSegments); ++i) {
    tris.insert(tris.end(), {centre, 2 * i, 2 * i + 2});
  }
  return m;
}

}  // namespace scene_gen
