#include "game/vehicle/input_switch.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/axis_car_controller.h"

namespace game::vehicle {

using engine::input::Input;
using engine::vehicle::CarDynamics;
using engine::vehicle::ControllerSelection;

void InputSwitch::registerType() {
  engine::core::registerComponent<InputSwitch>("InputSwitch").field("axisThreshold", &InputSwitch::axisThreshold);
}

void InputSwitch::start() {
  if (auto* drivetrain = gameObject().getComponent<engine::vehicle::Drivetrain>()) {
    touchAutoReverse_ = drivetrain->autoReverse;
  }
}

void InputSwitch::update() {
  auto* car = gameObject().getComponent<CarDynamics>();
  // Another driver (the autopilot, a script) keeps the car.
  if (!car || (car->controller != ControllerSelection::Axis && car->controller != ControllerSelection::Mobile)) return;
  if (car->controller != ControllerSelection::Mobile && touchBegan()) {
    take(*car, ControllerSelection::Mobile);
  } else if (car->controller != ControllerSelection::Axis && axisUsed()) {
    take(*car, ControllerSelection::Axis);
  }
}

void InputSwitch::take(CarDynamics& car, ControllerSelection selection) {
  car.controller = selection;
  auto* drivetrain = gameObject().getComponent<engine::vehicle::Drivetrain>();
  if (!drivetrain) return;
  bool keys = selection == ControllerSelection::Axis;
  // The touch controls shift by themselves; keys have no reverse pedal, so the box backs up.
  drivetrain->autoReverse = keys || touchAutoReverse_;
  if (keys && drivetrain->gear() == 1) drivetrain->shift(2);
}

bool InputSwitch::axisUsed() const {
  auto* axis = gameObject().getComponent<AxisCarController>();
  if (!axis) return false;
  for (const std::string& name : {axis->throttleAxis, axis->brakeAxis, axis->steerAxis}) {
    if (std::fabs(Input::getAxisRaw(name)) > axisThreshold) return true;
  }
  return false;
}

bool InputSwitch::touchBegan() {
  for (const auto& touch : Input::touches()) {
    if (touch.phase == engine::input::TouchPhase::Began) return true;
  }
  return false;
}

}  // namespace game::vehicle
