#include "engine/vehicle/car_controller.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"

namespace engine::vehicle {
namespace {

constexpr float kStandstill = 0.3f;  // m/s, for the automatic reverse

}  // namespace

Drivetrain* CarController::drivetrain() const {
  if (!drivetrain_) drivetrain_ = gameObject().getComponent<Drivetrain>();
  return drivetrain_.get();
}

CarDynamics* CarController::dynamics() const {
  if (!dynamics_) dynamics_ = gameObject().getComponent<CarDynamics>();
  return dynamics_.get();
}

int CarController::gear() const {
  Drivetrain* d = drivetrain();
  return d ? d->gear() : 1;
}

float CarController::speed() const {
  Drivetrain* d = drivetrain();
  return d ? d->speed() : 0.0f;
}

float CarController::rpm() const {
  Drivetrain* d = drivetrain();
  return d ? d->rpm() : 0.0f;
}

bool CarController::servesSelection(ControllerSelection selection) const {
  switch (inputKind()) {
    case InputKind::Axis: return selection == ControllerSelection::Axis;
    case InputKind::Mobile: return selection != ControllerSelection::Axis;
    case InputKind::External: return selection == ControllerSelection::External;
  }
  return false;
}

bool CarController::isActive() const {
  CarDynamics* d = dynamics();
  return d && d->activeController() == this;
}

void CarController::pollInput() {
  Drivetrain* d = drivetrain();
  targetGear = d ? d->gear() : targetGear;
  GetInput(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, startEngineInput, targetGear);
  if (!d) return;
  if (!d->changingGear() && targetGear != d->gear() && targetGear >= 0 && targetGear < d->gearCount()) {
    d->shift(targetGear);
  }
  if (startEngineInput) d->startEngine();
}

void CarController::applyInputs(float dt, const VehicleSetup::Steering& rates) {
  throttle_ = core::mathf::clamp01(throttleInput);
  brake_ = core::mathf::clamp01(brakeInput);
  handbrake_ = core::mathf::clamp01(handbrakeInput);
  clutch_ = core::mathf::clamp01(clutchInput);
  float target = core::mathf::clamp(steerInput, -1.0f, 1.0f);
  bool outwards = std::fabs(target) > std::fabs(steering_) && target * steering_ >= 0.0f;
  float rate = outwards ? rates.steerSpeed : rates.returnSpeed;
  // The faster the car, the calmer the wheel.
  rate /= 1.0f + speed() / std::max(rates.speedFalloff, 0.1f);
  steering_ = core::mathf::moveTowards(steering_, target, rate * dt);
  mapPedals(dt);
  capReverse();
  brakeFlag_ = brake_ > 0.0f;
  acceleratorFlag_ = throttle_ > 0.0f;
}

// With the automatic reverse, holding the brake at standstill for reverseHoldSeconds selects
// reverse (a car that has just stopped in a bay stays there), and in reverse the brake pedal
// drives and the throttle brakes.
void CarController::mapPedals(float dt) {
  Drivetrain* d = drivetrain();
  if (!d || !d->autoReverse || !d->automatic || d->changingGear()) {
    brakeHeldStill_ = 0.0f;
    return;
  }
  bool still = d->speed() < kStandstill;
  bool holding = d->gear() >= 2 && still && brake_ > 0.1f && throttle_ < 0.05f;
  brakeHeldStill_ = holding ? brakeHeldStill_ + dt : 0.0f;
  if (holding && brakeHeldStill_ >= reverseHoldSeconds) {
    d->shift(0);
    brakeHeldStill_ = 0.0f;
  }
  if (d->gear() == 0 && still && throttle_ > 0.1f && brake_ < 0.05f) d->shift(2);
  if (d->gear() == 0) std::swap(throttle_, brake_);
}

// In reverse the drive eases off over the last fifth below reverseTopSpeed and stops at it.
void CarController::capReverse() {
  Drivetrain* d = drivetrain();
  if (!d || d->gear() != 0 || reverseTopSpeed <= 0.0f) return;
  float room = (reverseTopSpeed - d->speed()) / (0.2f * reverseTopSpeed);
  throttle_ *= core::mathf::clamp01(room);
}

}  // namespace engine::vehicle
