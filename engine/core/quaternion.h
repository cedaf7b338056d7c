#pragma once
// A rotation. Euler angles are in degrees and apply z, then x, then y; a positive yaw (y) turns
// +z towards +x, clockwise seen from above.
#include "engine/core/vector3.h"

namespace engine::core {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static Quaternion euler(float xDeg, float yDeg, float zDeg);
  static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion angleAxis(float degrees, const Vector3& axis);
  // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
  static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion inverse(const Quaternion& q);
  static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
  // Component-wise interpolation along the shorter way, normalised; t clamped to 0..1.
  static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  static constexpr float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees between two rotations, 0..180.
  static float angle(const Quaternion& a, const Quaternion& b);

  // Euler angles in degrees, each in 0..360.
  Vector3 eulerAngles() const;
  Quaternion normalized() const;

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine::core
