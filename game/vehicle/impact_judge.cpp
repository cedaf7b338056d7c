/*
 * Keeps the colliders now touched and the time of the last separation, and from them began decides
 * whether a contact counts.
 */
#include "game/vehicle/impact_judge.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"

namespace game::vehicle {

float ImpactJudge::hitSpeed(const engine::physics::Collision& collision) {
  if (collision.contacts.empty()) return collision.relativeVelocity.magnitude();
  return std::fabs(engine::core::Vector3::dot(collision.relativeVelocity, collision.contacts.front().normal));
}

bool ImpactJudge::touching() {
  std::erase_if(touching_, [](const engine::core::Ref<engine::physics::Collider>& c) { return !c; });
  return !touching_.empty();
}

bool ImpactJudge::began(const engine::physics::Collision& collision, float now) {
  // Worked out before this collider joins the list, or the list would never be empty here. With
  // the last contact ended at 10.0, a soft touch at 10.3 fails and one at 10.5 counts.
  const bool settled = !touching() && now - lastEnded_ >= kSettleSeconds;
  if (collision.collider) touching_.emplace_back(collision.collider);
  return settled || hitSpeed(collision) >= kRealHitSpeed;
}

void ImpactJudge::ended(const engine::physics::Collision& collision, float now) {
  lastEnded_ = now;
  if (!collision.collider) return;
  auto same = [&](const engine::core::Ref<engine::physics::Collider>& c) { return c.get() == collision.collider; };
  auto it = std::find_if(touching_.begin(), touching_.end(), same);
  // Drops one entry, so a collider entered twice stays until its second end.
  if (it != touching_.end()) touching_.erase(it);
}

}  // namespace game::vehicle
