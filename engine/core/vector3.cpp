/*
 * Holds the longer Vector3 operations: angles, interpolation, stepping towards a target,
 * projection and per-component bounds. The ones that divide by a length first handle a zero or
 * tiny one.
 */
#include "engine/core/vector3.h"

#include <algorithm>

#include "engine/core/mathf.h"

namespace engine::core {

float Vector3::angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  float c = mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * mathf::kRad2Deg;
}

float Vector3::signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = angle(from, to);
  // Only the sign of this product counts, so the axis need not have unit length. From forward to
  // right about up gives +90, the reverse -90.
  float s = dot(axis, cross(from, to));
  return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::lerp(const Vector3& a, const Vector3& b, float t) {
  return lerpUnclamped(a, b, mathf::clamp01(t));
}

Vector3 Vector3::lerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::moveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning the target itself avoids overshoot. The zero test matters when maxDelta is negative,
  // where 0 / 0 would follow.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::project(const Vector3& v, const Vector3& onNormal) {
  float sq = onNormal.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6 /
  // 4 times it, (3, 0, 0).
  return onNormal * (dot(v, onNormal) / sq);
}

Vector3 Vector3::projectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - project(v, planeNormal);
}

Vector3 Vector3::min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace engine::core
