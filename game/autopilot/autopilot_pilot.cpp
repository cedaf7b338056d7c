#include "game/autopilot/autopilot_pilot.h"

#include <algorithm>
#include <cmath>

namespace game::autopilot {

using engine::core::Vector2;

namespace {

constexpr float kDeg2Rad = 3.14159265f / 180.0f;

// Angle from `from` to `to` in radians, positive clockwise seen from above (towards +x from +z).
float signedAngle(Vector2 from, Vector2 to) {
  return std::atan2(from.y * to.x - from.x * to.y, from.x * to.x + from.y * to.y);
}

}  // namespace

AutopilotPilot::AutopilotPilot() : tuning_(Tuning{}) {}

float AutopilotPilot::lookAhead(float speed) const {
  return std::clamp(tuning_.lookMin + tuning_.lookPerSpeed * speed, tuning_.lookMin, tuning_.lookMax);
}

float AutopilotPilot::steer(Vector2 rearAxle, Vector2 heading, Vector2 target, bool reverse) const {
  Vector2 toTarget = target - rearAxle;
  float chord = toTarget.magnitude();
  if (chord < 1e-3f) return 0.0f;
  Vector2 motion = reverse ? heading * -1.0f : heading;
  float alpha = signedAngle(motion, toTarget);
  // The arc through the target, tangent to the way the car moves: curvature 2 sin(alpha) / chord.
  // Backing up, the front wheels turn the other way for the same bend.
  float curvature = 2.0f * std::sin(alpha) / chord;
  float angle = std::atan(curvature * tuning_.wheelbase) * (reverse ? -1.0f : 1.0f);
  // Facing away from the target, turn fully towards it.
  if (std::fabs(alpha) > 1.5708f) angle = (alpha > 0 ? 1.0f : -1.0f) * (reverse ? -1.0f : 1.0f) * 90.0f * kDeg2Rad;
  return std::clamp(angle / (tuning_.maxSteerAngle * kDeg2Rad), -1.0f, 1.0f);
}

float AutopilotPilot::wantedSpeed(float profile, float toStop) const {
  float allowed = std::sqrt(2.0f * tuning_.stopDecel * std::max(toStop, 0.0f));
  float v = std::min(profile, allowed);
  return toStop > tuning_.stopMargin ? std::max(v, tuning_.creepSpeed) : 0.0f;
}

AutopilotPilot::Pedals AutopilotPilot::pedals(float speed, float wanted, float toStop, float dt) {
  Pedals p;
  // On the mark, or where the brake only just stops the car there: full brake.
  float brakingDistance = speed * speed / (2.0f * tuning_.brakeDecel);
  if (toStop <= tuning_.stopMargin + brakingDistance) {
    integral_ = 0.0f;
    p.brake = 1.0f;
    return p;
  }
  float error = wanted - speed;
  if (error < -0.6f) {
    integral_ = 0.0f;
    p.brake = std::clamp(-error * 0.5f, 0.0f, 1.0f);
    return p;
  }
  integral_ = std::clamp(integral_ + error * dt * 0.4f, -0.1f, 0.4f);
  p.throttle = std::clamp(0.12f + 0.45f * error + integral_, 0.0f, 1.0f);
  return p;
}

}  // namespace game::autopilot
