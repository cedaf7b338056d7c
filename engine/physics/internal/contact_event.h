#pragma once
// One contact or trigger event of a step for one pair of colliders, seen from side a; side b
// gets the mirror image.
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics::internal {

struct ContactEvent {
  enum class Phase { Enter, Stay, Exit };
  struct Side {
    core::Ref<Collider> collider;
    core::Ref<Rigidbody> body;
  };

  Phase phase = Phase::Enter;
  bool trigger = false;
  Side a, b;
  std::vector<ContactPoint> points;  // thisCollider is a's; normals point towards a
  core::Vector3 relativeVelocity;    // a's velocity minus b's
  core::Vector3 impulseOnA;
};

}  // namespace engine::physics::internal
