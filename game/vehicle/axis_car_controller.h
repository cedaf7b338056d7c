#pragma once
// The keyboard and joystick controls of the player car: named input axes and buttons, an
// optional H-shifter, mouse spin and the camera keys R, T and F.
#include <string>

#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/vehicle/car_controller.h"
#include "game/vehicle/key_steering.h"

namespace game::vehicle {

class CameraController;
class CarBehavior;

class AxisCarController : public engine::vehicle::CarController {
 public:
  bool disableCBC = false;  // false: the throttle axis is scaled by the car behaviour's overrideThrottle
  std::string throttleAxis = "Throttle";
  std::string brakeAxis = "Brake";
  std::string steerAxis = "Horizontal";
  std::string handbrakeAxis = "Handbrake";
  std::string clutchAxis = "Clutch";
  std::string shiftUpButton = "ShiftUp";
  std::string shiftDownButton = "ShiftDown";
  std::string startEngineButton = "StartEngine";
  bool normalizeThrottleInput = false;
  bool exponentialThrottleInput = false;
  bool normalizeBrakesInput = false;
  bool exponentialBrakesInput = false;
  bool normalizeClutchInput = false;
  bool exponentialClutchInput = false;
  engine::core::Ref<CameraController> camControl;

  static void registerType();

  InputKind inputKind() const override { return InputKind::Axis; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;

  void start() override;

  const engine::core::Rect& spinTouchArea() const { return spinTouchArea_; }
  // Keys R, T and F pick the chase, top and bonnet view. Called with this controller's input;
  // the input switch calls it too while the touch controls drive, so the keys work whoever does.
  void cameraKeys();

 private:
  static float shape(float value, bool normalize, bool exponential);
  // The rig named in the scene or, found once, the one on "/cam".
  CameraController* rig();
  void steerCamera();
  int chooseGear() const;

  engine::core::Rect spinTouchArea_;
  engine::core::Ref<CarBehavior> cb_;
  KeySteering keySteering_;
};

}  // namespace game::vehicle
