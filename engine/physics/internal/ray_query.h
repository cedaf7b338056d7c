#pragma once
// Ray casts against the Bullet world, filtered by layer, trigger flag and an ignored body.
#include <btBulletDynamicsCommon.h>

#include <optional>
#include <span>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics::internal {

class RayQuery {
 public:
  static std::optional<RaycastHit> closest(btCollisionWorld& world, const RaycastQuery& query);
  static std::vector<RaycastHit> all(btCollisionWorld& world, const RaycastQuery& query);
  // One broadphase search over the bounds of all the rays, then each ray against what it found.
  static void batch(btCollisionWorld& world, std::span<const RaycastQuery> queries,
                    std::span<std::optional<RaycastHit>> hits);
};

}  // namespace engine::physics::internal
