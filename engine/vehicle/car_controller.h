#pragma once
// Base of the input controllers of a car. Once a frame the car asks the active controller (the
// one that serves the car's controller selection) for its seven inputs through GetInput, and
// asks the drivetrain for the returned gear unless it is already changing gear (a gear outside
// the table is ignored). Every physics step it applies them: throttle and brake limited to
// 0..1, steering to -1..1 (positive turns right) and moved towards the input at the car's
// steering rates.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/controller_selection.h"
#include "engine/vehicle/vehicle_setup.h"

namespace engine::vehicle {

class CarDynamics;
class Drivetrain;

class CarController : public core::Component {
 public:
  // An axis controller serves the selection "axis"; a mobile one every other selection; an
  // external one (a traffic car's, a script's) the selection "external".
  enum class InputKind { Axis, Mobile, External };

  virtual InputKind inputKind() const = 0;
  virtual void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch,
                        bool& startEngine, int& targetGear) = 0;

  // What the last GetInput returned.
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float steerInput = 0.0f;
  float handbrakeInput = 0.0f;
  float clutchInput = 0.0f;
  bool startEngineInput = false;
  int targetGear = 1;
  // The automatic reverse engages once the brake has held the car still this long.
  float reverseHoldSeconds = 0.5f;
  // m/s the car drives at most in reverse (15 km/h); 0 leaves it free.
  float reverseTopSpeed = 15.0f / 3.6f;

  // As applied in the last physics step.
  float throttle() const { return throttle_; }
  float brake() const { return brake_; }
  float steering() const { return steering_; }  // smoothed
  float handbrake() const { return handbrake_; }
  float clutch() const { return clutch_; }
  bool brakeFlag() const { return brakeFlag_; }
  bool acceleratorFlag() const { return acceleratorFlag_; }

  int gear() const;
  float speed() const;  // m/s, never negative
  float rpm() const;

  bool servesSelection(ControllerSelection selection) const;
  bool isActive() const;
  Drivetrain* drivetrain() const;
  CarDynamics* dynamics() const;

  // Called by the car: once a frame, and once a physics step.
  void pollInput();
  void applyInputs(float dt, const VehicleSetup::Steering& rates);

 private:
  void mapPedals(float dt);
  void capReverse();

  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float steering_ = 0.0f;
  float handbrake_ = 0.0f;
  float clutch_ = 0.0f;
  bool brakeFlag_ = false;
  bool acceleratorFlag_ = false;
  float brakeHeldStill_ = 0.0f;  // seconds the brake has held the car still in a forward gear
  mutable core::Ref<Drivetrain> drivetrain_;
  mutable core::Ref<CarDynamics> dynamics_;
};

}  // namespace engine::vehicle
