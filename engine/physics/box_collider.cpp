/*
 * Keeps a box's centre and size, tells the simulation when a setter really changes one, and
 * describes both as a ColliderShape value on request.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/component_registry.h"

namespace engine::physics {

void BoxCollider::registerType() {
  core::registerComponent<BoxCollider>("BoxCollider")
      .field("isTrigger", &BoxCollider::isTrigger_)
      .field("center", &BoxCollider::center_)
      .field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(const core::Vector3& value) {
  if (value == center_) return;
  center_ = value;
  shapeChanged();
}

void BoxCollider::setSize(const core::Vector3& value) {
  if (value == size_) return;
  size_ = value;
  shapeChanged();
}

// Radius, height and axis keep their defaults, so two boxes compare equal exactly when centre and
// size do.
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

}  // namespace engine::physics
