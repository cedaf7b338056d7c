#include "game/vehicle/camera_occlusion.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace game::vehicle {

using engine::core::Vector3;

namespace {

std::optional<float> freeDistance(const Vector3& from, const Vector3& direction, float length,
                                  const engine::physics::Rigidbody* car) {
  engine::physics::SphereCastQuery q;
  q.origin = from;
  q.direction = direction;
  q.radius = CameraOcclusion::kRadius;
  q.maxDistance = length;
  q.ignoreBody = car;
  auto hit = engine::physics::PhysicsWorld::current().sphereCast(q);
  if (!hit) return std::nullopt;
  return hit->distance;
}

}  // namespace

Vector3 CameraOcclusion::resolve(const Vector3& pivot, const Vector3& wanted, const engine::physics::Rigidbody* car,
                                 float dt) {
  Vector3 way = wanted - pivot;
  float length = way.magnitude();
  if (length < 1e-4f) return wanted;
  Vector3 direction = way / length;
  float limit = freeDistance(pivot, direction, length, car).value_or(length);
  // In at once, so that no frame shows the inside of a wall; out at a walking pace, so that a
  // pillar passing behind does not make the view jump.
  if (allowed_ < 0.0f || limit < allowed_) {
    allowed_ = limit;
  } else {
    allowed_ = std::min(limit, allowed_ + kEaseOutSpeed * dt);
  }
  pulledIn_ = allowed_ < length - 1e-3f;
  return pulledIn_ ? pivot + direction * allowed_ : wanted;
}

// A little below where the sphere would touch, so that the way back from there runs clear of the
// ceiling instead of grazing it.
float CameraOcclusion::clearHeight(const Vector3& pivot, float height, const engine::physics::Rigidbody* car) {
  if (height <= 0.0f) return height;
  auto free = freeDistance(pivot, Vector3::up(), height + kCeilingMargin, car);
  return free ? std::max(0.0f, std::min(height, *free - kCeilingMargin)) : height;
}

}  // namespace game::vehicle
