#pragma once
// The autopilot's driving rules, free of any scene: pure-pursuit steering for forward and
// reverse runs, the speed wanted at a place of a run (the route's profile, no faster than a stop
// ahead allows), and the pedals that hold that speed and stop on the mark.
#include "engine/core/vector2.h"

namespace game::autopilot {

class AutopilotPilot {
 public:
  struct Tuning {
    float wheelbase = 2.5f;
    float maxSteerAngle = 40.0f;  // degrees at full lock
    float lookMin = 1.3f;         // metres ahead of the rear axle, at a crawl
    float lookPerSpeed = 0.35f;   // more metres per m/s
    float lookMax = 3.0f;
    float stopDecel = 1.3f;    // m/s^2 planned into a stop
    float creepSpeed = 0.45f;  // the last centimetres before a stop
    float brakeDecel = 5.0f;   // m/s^2 the brake gives for sure
    float stopMargin = 0.015f; // metres short of the mark where the brake goes on
  };

  struct Pedals {
    float throttle = 0.0f;
    float brake = 0.0f;
  };

  AutopilotPilot();
  explicit AutopilotPilot(Tuning tuning) : tuning_(tuning) {}

  const Tuning& tuning() const { return tuning_; }
  float lookAhead(float speed) const;
  // Steering (-1..1, positive right) that puts the rear axle's middle, at `rearAxle` facing
  // `heading`, on the arc through `target`; backing up when `reverse`.
  float steer(engine::core::Vector2 rearAxle, engine::core::Vector2 heading, engine::core::Vector2 target,
              bool reverse) const;
  // The speed to drive with `toStop` metres left to the next stop and the route's `profile`.
  float wantedSpeed(float profile, float toStop) const;
  // Pedals for `speed` towards `wanted`; `toStop` is the distance to the mark (negative when past).
  Pedals pedals(float speed, float wanted, float toStop, float dt);
  void reset() { integral_ = 0.0f; }

 private:
  Tuning tuning_;
  float integral_ = 0.0f;
};

}  // namespace game::autopilot
