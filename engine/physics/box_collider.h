#pragma once
// A box collider: an axis-aligned box in its object's space.
#include "engine/physics/collider.h"

namespace engine::physics {

class BoxCollider final : public Collider {
 public:
  const core::Vector3& center() const { return center_; }
  void setCenter(const core::Vector3& value);
  const core::Vector3& size() const { return size_; }
  void setSize(const core::Vector3& value);

  static void registerType();
  ColliderShape shape() const override;

 private:
  core::Vector3 center_;
  core::Vector3 size_ = core::Vector3::one();
};

}  // namespace engine::physics
