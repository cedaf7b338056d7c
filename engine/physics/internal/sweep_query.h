#pragma once
// Sphere sweeps against the Bullet world, filtered as ray casts are.
#include <btBulletDynamicsCommon.h>

#include <optional>

#include "engine/physics/physics_world.h"

namespace engine::physics::internal {

class SweepQuery {
 public:
  static std::optional<RaycastHit> sphere(btCollisionWorld& world, const SphereCastQuery& query);
};

}  // namespace engine::physics::internal
