#pragma once
// The car as a whole, on its root object next to the Rigidbody, Drivetrain and Axles: it holds
// the car's tuning (a VehicleSetup, applied when it starts) and its controller selection, asks
// the active input controller for its inputs once a frame, and runs the car every physics step:
// inputs, steering, suspension, drivetrain, tyres, air drag.
//
// A car left standing still without inputs falls asleep after a second and wakes when its
// inputs change or something hits it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/controller_selection.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/vehicle_setup.h"

namespace engine::vehicle {

class CarDynamics final : public core::Component {
 public:
  std::shared_ptr<VehicleSetup> setup;
  ControllerSelection controller = ControllerSelection::Axis;
  // Set from the setup when it starts (or kept from the scene when it has none).
  VehicleSetup::Steering steering;
  float dragCoefficient = 0.32f;
  float frontalArea = 2.1f;

  static void registerType();

  void start() override;
  void update() override;
  void fixedUpdate() override;

  // The first enabled controller on the car that serves the selection, or null. Looked up once
  // a frame; between, the one found is kept while it still serves.
  CarController* activeController() const;
  float wheelbase() const { return wheelbase_; }
  float frontTrack() const { return frontTrack_; }

 private:
  void applySetup();
  void attachWheels();
  void steer(float steering, float speed);
  float drivenWheelSpeed() const;
  int drivenWheelCount() const;
  struct Resting {
    float throttle = 0.0f;
    float steering = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
  };
  static Resting restingOf(const CarController* c);
  bool keepsResting(const Resting& now) const;
  bool standingStill(const Resting& now) const;
  void runWheels(float dt, const CarController* c);
  void applyDrag();

  core::Ref<physics::Rigidbody> body_;
  core::Ref<Drivetrain> drivetrain_;
  core::Ref<Axles> axles_;
  mutable core::Ref<CarController> active_;
  mutable bool activeFound_ = false;
  mutable ControllerSelection activeFor_ = ControllerSelection::Axis;
  float wheelbase_ = 2.5f;
  float frontTrack_ = 1.5f;
  float stillTime_ = 0.0f;
  Resting resting_;     // the inputs the car fell asleep with
  Resting lastInputs_;  // the last step's
};

}  // namespace engine::vehicle
