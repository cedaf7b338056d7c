/*
 * Registers the six vehicle classes by calling each one's registerType in turn, so another class
 * only joins them once its call is added here.
 */
#include "game/vehicle/vehicle_types.h"

#include "game/vehicle/axis_car_controller.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/input_switch.h"
#include "game/vehicle/mobile_car_controller.h"

namespace game::vehicle {

void registerVehicleTypes() {
  CameraController::registerType();
  CarBehavior::registerType();
  CarSoundController::registerType();
  MobileCarController::registerType();
  AxisCarController::registerType();
  InputSwitch::registerType();
}

}  // namespace game::vehicle
