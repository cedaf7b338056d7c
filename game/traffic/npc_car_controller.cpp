#include "game/traffic/npc_car_controller.h"

#include "engine/core/component_registry.h"
#include "engine/vehicle/drivetrain.h"

namespace game::traffic {

void NpcCarController::registerType() {
  using namespace engine::core;
  registerEnum<GearTask>("NpcCarController/GearTask", {{"Automatic", 0}, {"Drive", 1}, {"Neutral", 2}, {"Reverse", 3}});
  registerComponent<NpcCarController>("NpcCarController")
      .field("overrideGas", &NpcCarController::overrideGas)
      .field("overrideBrake", &NpcCarController::overrideBrake)
      .field("overrideSteer", &NpcCarController::overrideSteer)
      .field("overrideHandbrake", &NpcCarController::overrideHandbrake)
      .field("gearTask", &NpcCarController::gearTask);
}

int NpcCarController::targetGearFor(GearTask task, int gear) {
  switch (task) {
    case GearTask::Drive:
      return gear < 2 ? gear + 1 : gear;
    case GearTask::Neutral:
      if (gear == 1) return gear;
      return gear == 0 ? gear + 1 : gear - 1;
    case GearTask::Reverse:
      return 0;
    case GearTask::Automatic:
      break;
  }
  return gear;
}

void NpcCarController::GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                                bool& startEngine, int& target) {
  throttle = overrideGas;
  brake = overrideBrake;
  steer = overrideSteer;
  handbrake = overrideHandbrake;
  clutch = 0.0f;
  startEngine = false;
  engine::vehicle::Drivetrain* box = drivetrain();
  int current = box ? box->gear() : 1;
  if (gearTask == GearTask::Reverse && box) box->setGear(0);
  target = targetGearFor(gearTask, current);
  if (gearTask == GearTask::Reverse) target = 0;
  gearTask = GearTask::Automatic;
}

}  // namespace game::traffic
