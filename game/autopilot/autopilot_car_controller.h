#pragma once
// The input controller of autopilot runs: drives the player car along the active track's
// reference route through the same car-controller base as the player's controls, leg by leg,
// forward and in reverse, stopping on the mark in each parking zone and holding still there
// until the zone has cleared; when the zone does not take the car as aligned, it pulls out along
// the zone's axis and comes in again. It waits for the countdown and stands on the brake once
// the mission is over.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_controller.h"
#include "game/autopilot/autopilot_path.h"
#include "game/autopilot/autopilot_pilot.h"
#include "game/autopilot/autopilot_route.h"

namespace game::mission {
class LevelController;
}

namespace game::autopilot {

class AutopilotCarController : public engine::vehicle::CarController {
 public:
  // Set for a run with the autopilot: the level run then hands the player car to it.
  static inline bool enabledForRun = false;

  static void registerType();
  // Gives `car` (the player car's root or body) to a new autopilot: it serves the selection
  // "external", which the car is switched to, and the car's other controllers are switched off.
  // Null when the car has no vehicle model.
  static AutopilotCarController* takeOver(engine::core::GameObject& car);

  InputKind inputKind() const override { return InputKind::External; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;

  // Progress, for tests and diagnostics.
  int retries() const { return retries_; }
  // The whole route has been driven.
  bool finished() const { return route_ && leg_ >= path_.legs().size(); }
  bool holding() const { return holding_; }

 private:
  struct Inputs {
    float throttle = 0.0f, brake = 1.0f, steer = 0.0f;
    int gear = -1;  // -1: keep
  };
  bool findRoute();
  bool running() const;
  Inputs drive();
  Inputs holdStill(const AutopilotPath::Leg& leg);
  bool zoneTakesCar(int32_t zone) const;
  AutopilotPilot::Tuning tuning() const;
  engine::core::Vector2 rearAxle() const;
  engine::core::Vector2 heading() const;
  float toStop(const AutopilotPath::Leg& leg) const;
  void nextLeg();

  engine::core::Ref<AutopilotRoute> route_;
  engine::core::Ref<mission::LevelController> level_;
  engine::core::Ref<engine::vehicle::Axles> axles_;
  AutopilotPath path_;
  AutopilotPilot pilot_;
  bool tuned_ = false;
  size_t leg_ = 0;
  float along_ = 0.0f;   // metres along the current leg
  bool holding_ = false;
  float heldFor_ = 0.0f;
  int retries_ = 0;       // in the current zone
};

}  // namespace game::autopilot
