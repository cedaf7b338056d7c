#pragma once
// The grip of one tyre on the ground and the spin of its wheel.
//
// Along its heading the tyre pushes in proportion to the slip between the wheel's rim speed and
// the ground, across it in proportion to its sideways speed, both scaled by the load and both
// limited together by grip times load. The wheel's spin is solved implicitly (a heavy drivetrain
// or a stiff tyre stays stable at a 0.02 s step), and below a lower speed the slip is measured
// against that speed, so the forces stay well inside what one step can take. Nearly at rest a
// tyre holds: it keeps a point of the ground and pulls back to it like a stiff spring (sideways
// always, along its heading when the brakes or the rolling resistance hold the wheel), so a car
// neither creeps nor jitters when it stands, on the flat or on a slope.
#include "engine/core/vector3.h"

namespace engine::vehicle {

struct TyreParams {
  float radius = 0.3f;
  float inertia = 1.0f;
  float grip = 1.0f;
  float longitudinalStiffness = 16.0f;  // per unit slip ratio, per newton of load
  float lateralStiffness = 14.0f;       // per radian, per newton of load
};

struct TyreContact {
  float load = 0.0f;  // N, along the ground normal
  core::Vector3 point;
  core::Vector3 forward;  // the wheel's heading in the ground plane
  core::Vector3 right;
  float vLong = 0.0f;  // the rim's speed over the ground along forward, m/s
  float vLat = 0.0f;
  float driveTorque = 0.0f;
  float addedInertia = 0.0f;  // the drivetrain's, as the wheel feels it
  float holdTorque = 0.0f;    // brakes and rolling resistance: at most this much stops the wheel
};

struct TyreForces {
  float longitudinal = 0.0f;
  float lateral = 0.0f;
};

class Tyre {
 public:
  TyreForces step(const TyreParams& p, const TyreContact& c, float dt);
  // Off the ground: the wheel spins up by its drive and down by its brakes.
  void spinFree(const TyreParams& p, float driveTorque, float addedInertia, float holdTorque, float dt);

  float angularVelocity() const { return omega_; }
  void setAngularVelocity(float w) { omega_ = w; }
  float slipSpeed() const { return slip_; }
  bool holding() const { return holdLat_; }
  bool holdingWheel() const { return holdLong_; }

 private:
  struct Spin {
    float force = 0.0f;
    float omega = 0.0f;
    bool locked = false;
  };
  Spin rollingSpin(const TyreParams& p, const TyreContact& c, float dt) const;
  bool heldSpin(const TyreParams& p, const TyreContact& c, float dt, float force) const;
  float slidingSpin(const TyreParams& p, const TyreContact& c, float dt, float force) const;
  void followAnchor(const TyreContact& c);
  float anchorForce(float offset, float speed, float load) const;

  float omega_ = 0.0f;
  float slip_ = 0.0f;
  bool holdLat_ = false;
  bool holdLong_ = false;
  core::Vector3 anchor_;
};

}  // namespace engine::vehicle
