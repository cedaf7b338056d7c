#pragma once
// A sphere collider; a non-uniform scale uses the largest axis.
#include "engine/physics/collider.h"

namespace engine::physics {

class SphereCollider final : public Collider {
 public:
  const core::Vector3& center() const { return center_; }
  void setCenter(const core::Vector3& value);
  float radius() const { return radius_; }
  void setRadius(float value);

  static void registerType();
  ColliderShape shape() const override;

 private:
  core::Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine::physics
