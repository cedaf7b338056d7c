#pragma once
// What a contact callback receives: the touching points of one pair of colliders, seen from the
// receiving side, with the other party and how hard they met.
#include <vector>

#include "engine/core/vector3.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
  core::Vector3 point;
  // Points away from the other collider, towards this one.
  core::Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  // Negative while the colliders overlap.
  float separation = 0.0f;
};

class Collision {
 public:
  // Empty in an exit callback: the pair no longer touches.
  std::vector<ContactPoint> contacts;
  // This side's velocity minus the other's at the first contact, taken before the step that
  // found the contact (so an impact reports how fast the two met).
  core::Vector3 relativeVelocity;
  // The impulse the solver applied to this side over the step.
  core::Vector3 impulse;
  // The other party. Null in an exit callback when the other party was destroyed meanwhile.
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  core::GameObject* gameObject = nullptr;
  core::Transform* transform = nullptr;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine::physics
