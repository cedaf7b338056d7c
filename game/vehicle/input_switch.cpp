#include "game/vehicle/input_switch.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/vehicle/axis_car_controller.h"

namespace game::vehicle {

using engine::input::Input;
using engine::vehicle::CarDynamics;
using engine::vehicle::ControllerSelection;

void InputSwitch::registerType() {
  engine::core::registerComponent<InputSwitch>("InputSwitch").field("axisThreshold", &InputSwitch::axisThreshold);
}

void InputSwitch::start() {
  car_ = gameObject().getComponent<CarDynamics>();
  drivetrain_ = gameObject().getComponent<engine::vehicle::Drivetrain>();
  axis_ = gameObject().getComponent<AxisCarController>();
  if (drivetrain_) touchAutoReverse_ = drivetrain_->autoReverse;
}

void InputSwitch::update() {
  if (!car_) return;
  // Another driver (the autopilot, a script) keeps the car.
  const bool player = car_->controller == ControllerSelection::Axis || car_->controller == ControllerSelection::Mobile;
  if (player && car_->controller != ControllerSelection::Mobile && touchBegan()) {
    take(ControllerSelection::Mobile);
  } else if (player && car_->controller != ControllerSelection::Axis && axisUsed()) {
    take(ControllerSelection::Axis);
  }
  // The camera keys are no driving: whoever drives, they pick the view and leave the car where it
  // is. The keys' own controller reads them while it drives.
  if (car_->controller != ControllerSelection::Axis && axis_) axis_->cameraKeys();
}

// The car asked its controller for this frame's input before the switch ran: the new one is asked
// again at once, so that the touch that made the switch (a tap on a camera button, the wheel
// grabbed) acts in this frame and is not lost.
void InputSwitch::take(ControllerSelection selection) {
  car_->controller = selection;
  if (engine::vehicle::CarController* now = car_->activeController()) now->pollInput();
  if (!drivetrain_) return;
  bool keys = selection == ControllerSelection::Axis;
  // The touch controls shift by themselves; keys have no reverse pedal, so the box backs up.
  drivetrain_->autoReverse = keys || touchAutoReverse_;
  if (keys && drivetrain_->gear() == 1) drivetrain_->shift(2);
}

bool InputSwitch::axisUsed() const {
  if (!axis_) return false;
  for (const std::string* name : {&axis_->throttleAxis, &axis_->brakeAxis, &axis_->steerAxis}) {
    if (std::fabs(Input::getAxisRaw(*name)) > axisThreshold) return true;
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
