#pragma once
// A traffic car's input controller: passes the driver's pedal and steering values to the car and
// carries out the driver's gear tasks, one step of the box per frame in which a task is set.
#include "engine/vehicle/car_controller.h"

namespace game::traffic {

class NpcCarController : public engine::vehicle::CarController {
 public:
  enum class GearTask { Automatic = 0, Drive = 1, Neutral = 2, Reverse = 3 };

  float overrideGas = 0.0f;
  float overrideBrake = 0.0f;
  float overrideSteer = 0.0f;
  float overrideHandbrake = 0.0f;
  GearTask gearTask = GearTask::Automatic;

  static void registerType();

  InputKind inputKind() const override { return InputKind::External; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;

  // The gear the task asks for from `gear`; Reverse is carried out on the drivetrain directly.
  static int targetGearFor(GearTask task, int gear);
};

}  // namespace game::traffic
