#pragma once
// Engine, clutch and gearbox of a car. The gear table's index 0 is reverse, 1 neutral, 2 first
// gear and up. An automatic box shifts by the shift-up and shift-down engine speeds, which may
// change while driving; a change of gear takes shiftTime, during which the clutch is open.
// Pulling away, the clutch slips while the engine holds a speed between idle and
// clutchEngageRpm by the throttle, so a car in gear at standstill without throttle stays put.
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"

namespace engine::vehicle {

class Drivetrain final : public core::Component {
 public:
  // Gearbox
  std::vector<float> gearRatios{-3.3f, 0.0f, 3.45f, 1.95f, 1.32f, 1.0f, 0.8f};
  float finalDriveRatio = 4.1f;
  float efficiency = 0.9f;
  bool automatic = true;
  // Braking at standstill in a forward gear selects reverse, and the pedals swap while in it.
  bool autoReverse = false;
  // Gears are picked one by one (by an input controller), not stepped up and down.
  bool shifter = false;
  float shiftUpRPM = 5600.0f;
  float shiftDownRPM = 2200.0f;
  float shiftTime = 0.25f;
  float clutchEngageRPM = 1800.0f;
  // Engine
  float minRPM = 850.0f;
  float maxRPM = 6400.0f;
  float maxTorque = 130.0f;
  core::AnimationCurve torqueCurve = core::AnimationCurve::constant(0.0f, 6400.0f, 1.0f);  // fraction of maxTorque
  float engineInertia = 0.15f;
  float engineFrictionTorque = 30.0f;

  static void registerType();

  int gear() const { return gear_; }
  int gearCount() const { return static_cast<int>(gearRatios.size()); }
  bool changingGear() const { return changingGear_; }
  // Starts a change to `target`; false (and nothing happens) while changing or for a gear outside
  // the table.
  bool shift(int target);
  bool shiftUp() { return shift(gear_ + 1); }
  bool shiftDown() { return shift(gear_ - 1); }
  // Puts the box in `target` at once, ending a change in progress (a car reversing out of a
  // standstill).
  void setGear(int target);

  float rpm() const { return rpm_; }
  float throttle() const { return throttle_; }
  // The engine's net torque now (negative while it brakes the car).
  float torque() const { return torque_; }
  float clutchEngagement() const { return clutch_; }
  bool engineRunning() const { return running_; }
  // Nothing turns but an idling (or stopped) engine, and no gear is being changed.
  bool idling() const;
  void startEngine();
  void stopEngine();

  // Along the car's forward axis, m/s: signed, and never negative.
  float velo() const { return velo_; }
  float speed() const { return velo_ < 0.0f ? -velo_ : velo_; }

  // One physics step, as the car runs it: the torque and added inertia for each driven wheel
  // from the pedals and the driven wheels' mean speed (rad/s)...
  struct Output {
    float torquePerWheel = 0.0f;
    float inertiaPerWheel = 0.0f;
  };
  Output drive(float throttle, float clutchPedal, float wheelSpeed, int drivenWheels);
  // ...then the engine speed from the wheels' new speed, gear changes and automatic shifting.
  void afterWheels(float wheelSpeed, float dt);
  void setVelo(float signedSpeed) { velo_ = signedSpeed; }

 private:
  enum class Coupling { Open, Slipping, Locked };
  float totalRatio() const;
  float engineTorque(float rpm, float throttle) const;
  void advanceShift(float dt);
  void matchNextGear(float wheelSpeed, float dt);
  void shiftAutomatically(Coupling measured);

  int gear_ = 1;
  int targetGear_ = 1;
  bool changingGear_ = false;
  float shiftTimer_ = 0.0f;
  bool running_ = true;
  float rpm_ = 850.0f;
  float throttle_ = 0.0f;
  float torque_ = 0.0f;
  float clutch_ = 0.0f;
  float launchRpm_ = 850.0f;
  float velo_ = 0.0f;
  Coupling coupling_ = Coupling::Open;
};

}  // namespace engine::vehicle
