#pragma once
// Tells a new impact of the player car from a contact that goes on: a car resting against a
// wall, or pushing into it, touches it for as long as it likes and pays once. A contact that
// begins counts when the car touched nothing that counts for a moment before, or when it is a
// real hit (the two met fast along the contact's normal).
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"

namespace engine::physics {
class Collider;
}

namespace game::vehicle {

class ImpactJudge {
 public:
  // Metres a second along the contact normal from which a contact is a hit of its own.
  static constexpr float kRealHitSpeed = 1.5f;
  // Seconds free of contact after which touching again is a new impact.
  static constexpr float kSettleSeconds = 0.5f;

  // A contact began at `now`; whether it is a new impact.
  bool began(const engine::physics::Collision& collision, float now);
  // A contact ended at `now`.
  void ended(const engine::physics::Collision& collision, float now);

  // How fast the two met along the first contact's normal (all of it without contact points).
  static float hitSpeed(const engine::physics::Collision& collision);

 private:
  bool touching();

  std::vector<engine::core::Ref<engine::physics::Collider>> touching_;
  float lastEnded_ = -1e9f;
};

}  // namespace game::vehicle
