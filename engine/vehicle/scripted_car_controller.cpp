/*
 * Hands the values set on its public fields to whoever calls GetInput(), with no smoothing,
 * clamping or reset, so a value stays in force until its owner changes it. The same fields are
 * registered by name.
 */
#include "engine/vehicle/scripted_car_controller.h"

#include "engine/core/component_registry.h"

namespace engine::vehicle {

void ScriptedCarController::registerType() {
  core::registerComponent<ScriptedCarController>("ScriptedCarController")
      .field("throttleValue", &ScriptedCarController::throttleValue)
      .field("brakeValue", &ScriptedCarController::brakeValue)
      .field("steerValue", &ScriptedCarController::steerValue)
      .field("handbrakeValue", &ScriptedCarController::handbrakeValue)
      .field("clutchValue", &ScriptedCarController::clutchValue)
      .field("startEngineValue", &ScriptedCarController::startEngineValue)
      .field("gearValue", &ScriptedCarController::gearValue);
}

void ScriptedCarController::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                     bool& startEngine, int& targetGear) {
  throttle = throttleValue;
  brake = brakeValue;
  steer = steerValue;
  handbrake = handbrakeValue;
  clutch = clutchValue;
  startEngine = startEngineValue;
  // With -1 the caller's targetGear is left untouched, so the caller must fill it in beforehand; 0
  // is a real request, for reverse.
  if (gearValue != -1) targetGear = gearValue;
}

}  // namespace engine::vehicle
