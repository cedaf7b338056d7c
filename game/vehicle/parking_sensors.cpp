/*
 * Finds how close obstacles are to the car's two ends and turns a distance into a beep rhythm.
 * sense builds six rays from the body's box collider, three per end, casts them in one batch and
 * keeps the shortest hit of each end in a Reading. beepInterval is independent of that: a caller
 * passes it a distance, such as the one from nearest. Nothing is stored between calls.
 */
#include "game/vehicle/parking_sensors.h"

#include <algorithm>
#include <array>

#include "engine/core/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace game::vehicle {

using engine::core::Vector3;

namespace {

constexpr int kRaysPerEnd = 3;
constexpr float kSideShare = 0.4f;    // the side rays stand this share of the width off the middle
constexpr float kBumperHeight = 0.3f;  // share of the body's height below its centre

// Reads exactly kRaysPerEnd entries from the pointer; the result stays empty when none of them
// hit.
std::optional<float> nearestOf(const std::optional<engine::physics::RaycastHit>* hits) {
  std::optional<float> best;
  for (int i = 0; i < kRaysPerEnd; ++i) {
    if (hits[i] && (!best || hits[i]->distance < *best)) best = hits[i]->distance;
  }
  return best;
}

}  // namespace

std::optional<float> ParkingSensors::Reading::nearest() const {
  // With one end empty the other is returned, and with both empty so is the result.
  if (front && rear) return std::min(*front, *rear);
  return front ? front : rear;
}

ParkingSensors::Reading ParkingSensors::sense(const engine::core::GameObject& body) {
  // The body box may sit on a child of the object that carries the rigid body.
  const engine::physics::BoxCollider* box = body.getComponent<engine::physics::BoxCollider>();
  if (!box) {
    auto boxes = body.getComponentsInChildren<engine::physics::BoxCollider>();
    // Without a box there is nothing to measure from, so both ends read as clear.
    if (boxes.empty()) return {};
    box = boxes.front();
  }
  const engine::core::Transform& t = box->transform();
  const Vector3 c = box->center();
  const Vector3 half = box->size() * 0.5f;
  // The share applies to the half height: a box 1.4 high starts its rays 0.21 below its centre.
  const float y = c.y - half.y * kBumperHeight;
  const Vector3 ahead = t.forward();
  std::array<engine::physics::RaycastQuery, 2 * kRaysPerEnd> rays;
  for (int end = 0; end < 2; ++end) {
    const float z = end == 0 ? c.z + half.z : c.z - half.z;
    for (int i = 0; i < kRaysPerEnd; ++i) {
      engine::physics::RaycastQuery& q = rays[static_cast<size_t>(end * kRaysPerEnd + i)];
      // i - 1 gives -1, 0 and 1, so a box 1.8 wide gets rays at -0.72, 0 and 0.72 from its middle.
      q.origin = t.transformPoint({c.x + static_cast<float>(i - 1) * kSideShare * 2.0f * half.x, y, z});
      q.direction = end == 0 ? ahead : -ahead;
      q.maxDistance = kRange;
      q.ignoreBody = body.getComponent<engine::physics::Rigidbody>();
    }
  }
  std::array<std::optional<engine::physics::RaycastHit>, 2 * kRaysPerEnd> hits;
  engine::physics::PhysicsWorld::current().raycast(rays, hits);
  // Entries 0 to 2 are the front rays and 3 to 5 the rear ones, matching the index used when
  // filling them.
  return {nearestOf(hits.data()), nearestOf(hits.data() + kRaysPerEnd)};
}

std::optional<float> ParkingSensors::beepInterval(float distance) {
  if (distance >= kBeepRange) return std::nullopt;
  if (distance <= kToneRange) return 0.0f;
  // At 0.9 m, k is 0.6 / 1.2 = 0.5, which gives a beep every 0.39 seconds.
  const float k = (distance - kToneRange) / (kBeepRange - kToneRange);
  return engine::core::mathf::lerp(kFastestBeep, kSlowestBeep, k);
}

}  // namespace game::vehicle
