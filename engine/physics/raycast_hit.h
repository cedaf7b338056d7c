#pragma once
// Where a ray met a collider.
#include "engine/core/vector3.h"

namespace engine::core {
class Transform;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
  core::Vector3 point;
  core::Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  // The body the collider belongs to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
  // The collider's transform.
  core::Transform* transform = nullptr;
};

}  // namespace engine::physics
