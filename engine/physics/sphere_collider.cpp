/*
 * Holds the sphere's centre and radius, reports real changes to the base collider through
 * shapeChanged, and hands out both values unscaled in shape().
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/component_registry.h"

namespace engine::physics {

void SphereCollider::registerType() {
  core::registerComponent<SphereCollider>("SphereCollider")
      .field("isTrigger", &SphereCollider::isTrigger_)
      .field("center", &SphereCollider::center_)
      .field("radius", &SphereCollider::radius_);
}

void SphereCollider::setCenter(const core::Vector3& value) {
  // Writing an equal value again returns early, so it does not trigger shapeChanged.
  if (value == center_) return;
  center_ = value;
  shapeChanged();
}

void SphereCollider::setRadius(float value) {
  if (value == radius_) return;
  radius_ = value;
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

}  // namespace engine::physics
