#pragma once
// The drive test's built-in driver: pulls away to 30 km/h, brakes to a stop, backs up, drives up
// the 15 % ramp and holds there on the brake, rolls back down and drives a circle at full lock.
// Each step begins when the one before has done its part, and is logged as it begins.
#include "engine/vehicle/car_controller.h"

namespace parking::app::demos {

class DriveTestDriver final : public engine::vehicle::CarController {
 public:
  enum class Phase { PullAway, Brake, Reverse, StopReverse, Climb, Hold, RollBack, Circle, Done };

  float cruiseKmh = 30.0f;
  float reverseSeconds = 2.5f;
  float holdSeconds = 4.0f;
  float holdHeight = 1.0f;  // m up the ramp where the car stops
  float circleSeconds = 20.0f;

  static void registerType();

  InputKind inputKind() const override { return InputKind::External; }
  void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                int& targetGear) override;
  Phase phase() const { return phase_; }

 private:
  struct Pedals {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool forward = true;
  };
  Pedals drive();
  void enter(Phase next);
  bool stopped() const;

  Phase phase_ = Phase::PullAway;
  float phaseTime_ = 0.0f;
  bool announced_ = false;
};

}  // namespace parking::app::demos
