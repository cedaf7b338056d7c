#pragma once
// Lets a desktop player drive the same car with the mouse on the touch controls or with keys and
// a gamepad: the car takes the axis controller while a driving axis is in use and the touch
// controls as soon as a finger (or the mouse) touches the screen. Keys drive like an automatic
// car: throttle leaves neutral for first gear, and braking at standstill backs up. The camera
// keys pick the view whoever drives.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/controller_selection.h"
#include "engine/vehicle/drivetrain.h"

namespace game::vehicle {

class AxisCarController;

class InputSwitch : public engine::core::Component {
 public:
  // An axis counts as used beyond this (raw value, either way).
  float axisThreshold = 0.1f;

  static void registerType();

  void start() override;
  void update() override;

 private:
  void take(engine::vehicle::ControllerSelection selection);
  bool axisUsed() const;
  static bool touchBegan();

  engine::core::Ref<engine::vehicle::CarDynamics> car_;
  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<AxisCarController> axis_;
  bool touchAutoReverse_ = false;
};

}  // namespace game::vehicle
