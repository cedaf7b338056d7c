#pragma once
// The view volume of a camera as six planes (normals pointing inwards), taken from its clip
// matrix; answers whether a box may be seen.
#include <array>

#include "engine/core/matrix4x4.h"
#include "engine/core/mesh.h"
#include "engine/core/vector3.h"

namespace engine::render {

class Frustum {
 public:
  explicit Frustum(const core::Matrix4x4& viewProjection);

  // False only when the box lies wholly outside one of the planes.
  bool sees(const core::Bounds& box) const;

 private:
  struct Plane {
    core::Vector3 normal;
    float d = 0.0f;
  };
  std::array<Plane, 6> planes_;
};

}  // namespace engine::render
