#include "engine/vehicle/tyre.h"

#include <algorithm>
#include <cmath>

namespace engine::vehicle {
namespace {

constexpr float kGravity = 9.81f;
// Slip stiffness per step, as a share of what would stop the wheel's load share in one step:
// below 1 with room for the four tyres pulling on one body (its yaw adds about half as much).
constexpr float kStepShare = 0.5f;
// The hold: a spring of this frequency (Hz) and damping ratio on the wheel's share of the mass.
constexpr float kHoldFrequency = 3.0f;
constexpr float kHoldDamping = 0.7f;
constexpr float kHoldStart = 0.1f;  // m/s: slower than this a tyre starts holding
constexpr float kHoldLatEnd = 0.3f;
constexpr float kHoldLongEnd = 0.5f;

float lowSpeed(float stiffness, float dt) { return std::max(stiffness * kGravity * dt / kStepShare, 0.5f); }

}  // namespace

float Tyre::anchorForce(float offset, float speed, float load) const {
  float mass = load / kGravity;
  float w = 2.0f * 3.14159265f * kHoldFrequency;
  return -mass * (w * w * offset + 2.0f * kHoldDamping * w * speed);
}

// Wheel: I dw/dt = drive - F r - brake, with F = k (w r - v): solved for the new w, with the
// brake holding the wheel still when it can.
Tyre::Spin Tyre::rollingSpin(const TyreParams& p, const TyreContact& c, float dt) const {
  float inertia = p.inertia + c.addedInertia;
  float k = p.longitudinalStiffness * c.load / std::max(std::fabs(c.vLong), lowSpeed(p.longitudinalStiffness, dt));
  float a = inertia / dt + k * p.radius * p.radius;
  float b = inertia * omega_ / dt + c.driveTorque + k * p.radius * c.vLong;
  Spin s;
  if (std::fabs(b) <= c.holdTorque) {
    s.locked = true;
    s.omega = 0.0f;
  } else {
    s.omega = (b - std::copysign(c.holdTorque, b)) / a;
  }
  s.force = k * (s.omega * p.radius - c.vLong);
  return s;
}

bool Tyre::heldSpin(const TyreParams& p, const TyreContact& c, float dt, float force) const {
  float inertia = p.inertia + c.addedInertia;
  float needed = inertia * omega_ / dt + c.driveTorque - force * p.radius;
  return std::fabs(needed) <= c.holdTorque;
}

// A sliding tyre passes a fixed force; the wheel turns by what is left, the brake stopping it at
// most.
float Tyre::slidingSpin(const TyreParams& p, const TyreContact& c, float dt, float force) const {
  float inertia = p.inertia + c.addedInertia;
  float w = omega_ + dt * (c.driveTorque - force * p.radius) / inertia;
  float braking = c.holdTorque * dt / inertia;
  return std::fabs(w) <= braking ? 0.0f : w - std::copysign(braking, w);
}

void Tyre::followAnchor(const TyreContact& c) {
  if (!holdLat_) anchor_ = c.point;
  if (!holdLong_) anchor_ += c.forward * core::Vector3::dot(c.point - anchor_, c.forward);
}

TyreForces Tyre::step(const TyreParams& p, const TyreContact& c, float dt) {
  float speed = std::max(std::fabs(c.vLong), std::fabs(c.vLat));
  if (holdLat_ && (std::fabs(c.vLat) > kHoldLatEnd || std::fabs(c.vLong) > kHoldLongEnd)) holdLat_ = holdLong_ = false;
  if (!holdLat_ && speed < kHoldStart) {
    anchor_ = c.point;
    holdLat_ = true;
  }
  core::Vector3 offset = c.point - anchor_;
  TyreForces f;
  if (holdLong_) {
    f.longitudinal = anchorForce(core::Vector3::dot(offset, c.forward), c.vLong, c.load);
    if (!heldSpin(p, c, dt, f.longitudinal)) holdLong_ = false;
  }
  float omega = 0.0f;
  if (!holdLong_) {
    Spin s = rollingSpin(p, c, dt);
    f.longitudinal = s.force;
    omega = s.omega;
    if (s.locked && holdLat_ && std::fabs(c.vLong) < kHoldStart) holdLong_ = true;
  }
  if (holdLat_) {
    f.lateral = anchorForce(core::Vector3::dot(offset, c.right), c.vLat, c.load);
  } else {
    float v0 = lowSpeed(p.lateralStiffness, dt);
    f.lateral = -p.lateralStiffness * c.load * c.vLat / std::max(std::fabs(c.vLong), v0);
  }
  float limit = p.grip * c.load;
  float total = std::hypot(f.longitudinal, f.lateral);
  if (total > limit && total > 0.0f) {
    f.longitudinal *= limit / total;
    f.lateral *= limit / total;
    holdLat_ = holdLong_ = false;
    omega = slidingSpin(p, c, dt, f.longitudinal);
  }
  omega_ = omega;
  followAnchor(c);
  slip_ = std::hypot(omega_ * p.radius - c.vLong, c.vLat);
  return f;
}

void Tyre::spinFree(const TyreParams& p, float driveTorque, float addedInertia, float holdTorque, float dt) {
  holdLat_ = holdLong_ = false;
  float inertia = p.inertia + addedInertia;
  float w = omega_ + dt * driveTorque / inertia;
  float braking = holdTorque * dt / inertia;
  omega_ = std::fabs(w) <= braking ? 0.0f : w - std::copysign(braking, w);
  slip_ = 0.0f;
}

}  // namespace engine::vehicle
