/*
 * Keeps the dimensions of a capsule, tells the simulation when a setter really changes one, and
 * describes them as a ColliderShape value on request.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/component_registry.h"

namespace engine::physics {

void CapsuleCollider::registerType() {
  core::registerComponent<CapsuleCollider>("CapsuleCollider")
      .field("isTrigger", &CapsuleCollider::isTrigger_)
      .field("center", &CapsuleCollider::center_)
      .field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setCenter(const core::Vector3& value) {
  // An unchanged value returns early here and in the other setters, so writing the same number
  // each frame reports no change.
  if (value == center_) return;
  center_ = value;
  shapeChanged();
}

void CapsuleCollider::setRadius(float value) {
  if (value == radius_) return;
  radius_ = value;
  shapeChanged();
}

void CapsuleCollider::setHeight(float value) {
  if (value == height_) return;
  height_ = value;
  shapeChanged();
}

void CapsuleCollider::setDirection(int value) {
  if (value == direction_) return;
  direction_ = value;
  shapeChanged();
}

// The box size and the mesh stay at their defaults, so comparing two capsule descriptions depends
// on the capsule's own fields alone.
ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine::physics
