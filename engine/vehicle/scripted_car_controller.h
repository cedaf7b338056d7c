#pragma once
// An input controller that gives whatever its owner sets: tests, benchmarks and scripted drivers
// set the seven inputs directly. It serves the selection "external".
#include "engine/vehicle/car_controller.h"

namespace engine::vehicle {

class ScriptedCarController : public CarController {
 public:
  float throttleValue = 0.0f;
  float brakeValue = 0.0f;
  float steerValue = 0.0f;
  float handbrakeValue = 0.0f;
  float clutchValue = 0.0f;
  bool startEngineValue = false;
  // The gear to ask for; -1 keeps the current one.
  int gearValue = -1;

  static void registerType();

  InputKind inputKind() const override { return InputKind::External; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;
};

}  // namespace engine::vehicle
