#pragma once
// One wheel of a car: a ray-cast suspension under its object (the hub) and a tyre. The wheel's
// object is moved up and down with the suspension; `model`, if set, is also turned by steering
// and spin. Its collider (on the layer "Wheel") stands for the tyre against kerbs, walls and
// cones, and stops the body when the suspension bottoms out.
#include <optional>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/tyre.h"

namespace engine::vehicle {

class Wheel final : public core::Component {
 public:
  float radius = 0.29f;
  float width = 0.185f;
  float mass = 16.0f;
  float suspensionTravel = 0.18f;
  float springRate = 26000.0f;
  float damperRate = 2300.0f;
  float grip = 1.0f;
  float longitudinalStiffness = 16.0f;
  float lateralStiffness = 14.0f;
  float rollingResistance = 0.013f;
  core::Ref<core::Transform> model;

  static void registerType();

  // Ground contact, slip speed and rim ("tyre") speed, m/s.
  bool onGround() const { return onGround_; }
  float slipSpeed() const { return tyre_.slipSpeed(); }
  float tyreSpeed() const { return tyre_.angularVelocity() * radius; }
  float angularVelocity() const { return tyre_.angularVelocity(); }
  float rpm() const;
  float compression() const { return compression_; }
  float load() const { return load_; }
  float steerAngle() const { return steerAngle_; }
  const physics::RaycastHit& groundHit() const { return hit_; }
  bool holding() const { return tyre_.holding(); }

  // Set up by the car when it starts: the wheel's object stands where the hub is at rest under
  // `restLoad` newtons.
  void attach(physics::Rigidbody& body, float restLoad);
  void setSteerAngle(float degrees) { steerAngle_ = degrees; }
  // A physics step: the suspension's ray (the car casts those of all its wheels at once), the
  // spring on what the ray found, then the tyre with the drivetrain's torque and the brakes'
  // holding torque.
  physics::RaycastQuery suspensionRay() const;
  void probe(float dt, const std::optional<physics::RaycastHit>& hit);
  void solve(float dt, float driveTorque, float addedInertia, float holdTorque);

 private:
  TyreParams tyreParams() const;
  core::Vector3 heading() const;
  void placeHub();
  void applyForces(const TyreContact& c, const TyreForces& f);

  core::Ref<physics::Rigidbody> body_;
  core::Vector3 droop_;  // the hub at full extension, in the body's space
  bool onGround_ = false;
  bool justAttached_ = false;  // the first touch is not a blow to the damper
  float compression_ = 0.0f;
  float load_ = 0.0f;
  float steerAngle_ = 0.0f;
  float spin_ = 0.0f;
  physics::RaycastHit hit_;
  Tyre tyre_;
};

}  // namespace engine::vehicle
