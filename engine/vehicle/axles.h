#pragma once
// The car's axles: which wheels pair up, which are driven, how far the front ones steer and how
// hard each pair brakes.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/wheel.h"

namespace engine::vehicle {

struct Axle {
  core::Ref<Wheel> leftWheel;
  core::Ref<Wheel> rightWheel;
  bool powered = false;
  float maxSteeringAngle = 0.0f;  // degrees, the inner wheel's at full lock
  float brakeFrictionTorque = 1500.0f;
  float handbrakeFrictionTorque = 0.0f;
};

class Axles final : public core::Component {
 public:
  Axle frontAxle;
  Axle rearAxle;

  static void registerType();

  // Front left, front right, rear left, rear right (those that exist).
  std::vector<Wheel*> allWheels() const;
};

}  // namespace engine::vehicle
