/*
 * Registers the five vehicle component types in one call, each through its own registerType(),
 * which a new component type here needs as well.
 */
#include "engine/vehicle/registration.h"

#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/scripted_car_controller.h"
#include "engine/vehicle/wheel.h"

namespace engine::vehicle {

void registerTypes() {
  Wheel::registerType();
  Axles::registerType();
  Drivetrain::registerType();
  CarDynamics::registerType();
  ScriptedCarController::registerType();
}

}  // namespace engine::vehicle
