/*
 * Turns the pedals and the driven wheels' speed into torque for those wheels, and carries engine
 * speed and gear from one physics step to the next. A step takes two calls in order: drive() picks
 * how the clutch couples engine and wheels, then afterWheels() uses that same coupling with the
 * wheels' new speed to move the engine speed, run down a gear change and shift automatically. With
 * a shiftTime above zero, shift() only sets a target and a timer; the gear itself changes when
 * afterWheels() has run the timer out.
 */
#include "engine/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"

namespace engine::vehicle {
namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * core::mathf::kPi);
// How fast the engine settles on the slipping clutch's speed, per second.
constexpr float kSlipFollowRate = 10.0f;
// How fast a switched-off engine runs down (rpm per second), beyond its friction.
constexpr float kStallRate = 5000.0f;

}  // namespace

void Drivetrain::registerType() {
  core::registerComponent<Drivetrain>("Drivetrain")
      .field("gearRatios", &Drivetrain::gearRatios)
      .field("finalDriveRatio", &Drivetrain::finalDriveRatio)
      .field("efficiency", &Drivetrain::efficiency)
      .field("automatic", &Drivetrain::automatic)
      .field("autoReverse", &Drivetrain::autoReverse)
      .field("shifter", &Drivetrain::shifter)
      .field("shiftUpRPM", &Drivetrain::shiftUpRPM)
      .field("shiftDownRPM", &Drivetrain::shiftDownRPM)
      .field("shiftTime", &Drivetrain::shiftTime)
      .field("clutchEngageRPM", &Drivetrain::clutchEngageRPM)
      .field("minRPM", &Drivetrain::minRPM)
      .field("maxRPM", &Drivetrain::maxRPM)
      .field("maxTorque", &Drivetrain::maxTorque)
      .field("torqueCurve", &Drivetrain::torqueCurve)
      .field("engineInertia", &Drivetrain::engineInertia)
      .field("engineFrictionTorque", &Drivetrain::engineFrictionTorque);
}

bool Drivetrain::shift(int target) {
  if (changingGear_ || target < 0 || target >= gearCount() || target == gear_) return false;
  if (shiftTime <= 0.0f) {
    gear_ = target;
    return true;
  }
  targetGear_ = target;
  changingGear_ = true;
  shiftTimer_ = shiftTime;
  return true;
}

void Drivetrain::setGear(int target) {
  if (target < 0 || target >= gearCount()) return;
  gear_ = targetGear_ = target;
  changingGear_ = false;
  shiftTimer_ = 0.0f;
}

void Drivetrain::startEngine() {
  if (running_) return;
  running_ = true;
  rpm_ = std::max(rpm_, minRPM);
}

void Drivetrain::stopEngine() { running_ = false; }

bool Drivetrain::idling() const {
  return !changingGear_ && std::fabs(rpm_ - (running_ ? minRPM : 0.0f)) < 1.0f;
}

float Drivetrain::totalRatio() const {
  // The gear table can be replaced by one too short for the current gear; a ratio of zero makes
  // drive() treat that like neutral.
  if (gear_ < 0 || gear_ >= gearCount()) return 0.0f;
  return gearRatios[gear_] * finalDriveRatio;
}

// Full throttle cancels the friction and a closed one leaves nothing else: with the default
// values, 3200 rpm off the throttle gives -15. Above maxRPM combustion stops, which limits the
// revs.
float Drivetrain::engineTorque(float rpm, float throttle) const {
  float combustion = running_ && rpm <= maxRPM ? throttle * maxTorque * torqueCurve.evaluate(rpm) : 0.0f;
  float friction = (1.0f - throttle) * engineFrictionTorque * core::mathf::clamp01(rpm / maxRPM);
  return combustion - friction;
}

Drivetrain::Output Drivetrain::drive(float throttle, float clutchPedal, float wheelSpeed, int drivenWheels) {
  throttle_ = running_ ? core::mathf::clamp01(throttle) : 0.0f;
  float ratio = totalRatio();
  float closed = 1.0f - core::mathf::clamp01(clutchPedal);
  Output out;
  if (changingGear_) throttle_ = 0.0f;  // the box lifts the throttle while it changes gear
  if (ratio == 0.0f || changingGear_ || !running_ || closed <= 0.0f || drivenWheels <= 0) {
    coupling_ = Coupling::Open;
    clutch_ = 0.0f;
    torque_ = engineTorque(rpm_, throttle_);
    return out;
  }
  float n = static_cast<float>(drivenWheels);
  float transmissionRpm = wheelSpeed * ratio * kRadPerSecToRpm;
  // The clutch locks once the wheels would turn the engine at least this fast: by default 1325 rpm
  // at half throttle, 1800 at full. In reverse, ratio and wheel speed are both negative, so the
  // same test holds.
  launchRpm_ = minRPM + throttle_ * (clutchEngageRPM - minRPM);
  if (transmissionRpm >= launchRpm_) {
    coupling_ = Coupling::Locked;
    rpm_ = transmissionRpm;
    torque_ = engineTorque(rpm_, throttle_);
    // The wheels feel the engine's inertia by the square of the ratio: 0.15 at 3.45 * 4.1 = 14.145
    // is about 30, or 15 for each of two driven wheels.
    out.inertiaPerWheel = engineInertia * ratio * ratio * closed / n;
  } else {
    // The slipping clutch passes what the engine makes at the speed it is held at; a closed
    // throttle passes nothing, so the car does not creep.
    coupling_ = Coupling::Slipping;
    torque_ = throttle_ * maxTorque * torqueCurve.evaluate(launchRpm_);
  }
  clutch_ = closed;
  out.torquePerWheel = torque_ * ratio * efficiency * closed / n;
  return out;
}

void Drivetrain::afterWheels(float wheelSpeed, float dt) {
  switch (coupling_) {
    case Coupling::Locked:
      rpm_ = std::max(wheelSpeed * totalRatio() * kRadPerSecToRpm, 0.0f);
      break;
    case Coupling::Slipping:
      rpm_ += (launchRpm_ - rpm_) * std::min(1.0f, dt * kSlipFollowRate);
      break;
    case Coupling::Open:
      if (changingGear_) {
        matchNextGear(wheelSpeed, dt);
      } else {
        rpm_ += engineTorque(rpm_, throttle_) / std::max(engineInertia, 1e-3f) * dt * kRadPerSecToRpm;
        if (!running_) rpm_ -= kStallRate * dt;
      }
      // This holds an uncoupled engine between idle and maxRPM; through a locked clutch the wheels
      // can still drive it past maxRPM.
      rpm_ = std::clamp(rpm_, running_ ? minRPM : 0.0f, maxRPM);
      break;
  }
  Coupling measured = coupling_;
  advanceShift(dt);
  // A step that ends a gear change ran with the clutch open, so the automatic waits until drive()
  // has coupled the new gear before judging it.
  shiftAutomatically(measured);
}

// While the gear changes, the engine comes to the speed of the gear it goes into.
void Drivetrain::matchNextGear(float wheelSpeed, float dt) {
  if (targetGear_ < 0 || targetGear_ >= gearCount()) return;
  float next = std::fabs(wheelSpeed * gearRatios[targetGear_] * finalDriveRatio * kRadPerSecToRpm);
  // The share of the gap closed grows as the timer runs down, from 0.02 / 0.25 = 8% in the first
  // step to all of it in the last.
  float remaining = std::max(shiftTimer_, dt);
  rpm_ += (next - rpm_) * std::min(1.0f, dt / remaining);
}

void Drivetrain::advanceShift(float dt) {
  if (!changingGear_) return;
  shiftTimer_ -= dt;
  if (shiftTimer_ > 0.0f) return;
  gear_ = targetGear_;
  changingGear_ = false;
}

// Up only on an engine speed the wheels drive (not one revving against an open clutch), down also
// while the clutch slips.
void Drivetrain::shiftAutomatically(Coupling measured) {
  // Reverse and neutral are left alone, and downshifts end at index 2, so the automatic never
  // drops into neutral.
  if (!automatic || shifter || changingGear_ || gear_ < 2 || measured == Coupling::Open) return;
  if (measured == Coupling::Locked && rpm_ >= shiftUpRPM && gear_ + 1 < gearCount()) {
    shift(gear_ + 1);
  } else if (rpm_ <= shiftDownRPM && gear_ > 2) {
    shift(gear_ - 1);
  }
}

}  // namespace engine::vehicle
