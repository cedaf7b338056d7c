#pragma once
// A capsule collider: `height` is end to end, caps included, along the axis `direction`
// (0 x, 1 y, 2 z).
#include "engine/physics/collider.h"

namespace engine::physics {

class CapsuleCollider final : public Collider {
 public:
  const core::Vector3& center() const { return center_; }
  void setCenter(const core::Vector3& value);
  float radius() const { return radius_; }
  void setRadius(float value);
  float height() const { return height_; }
  void setHeight(float value);
  int direction() const { return direction_; }
  void setDirection(int value);

  static void registerType();
  ColliderShape shape() const override;

 private:
  core::Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine::physics
