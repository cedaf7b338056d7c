/*
 * Provides the value type for positions, directions and scales, with per-component operators and
 * static helpers that take their operands by reference and return a new vector. The short
 * operations are constexpr and inline, while those with thresholds or several steps are in the
 * source file. Products of two vectors are named functions (dot, cross, scale), so that operator*
 * means scaling by one number.
 */
#pragma once
// A 3D vector of floats in the game's left-handed space: x right, y up, z forward.
#include <cmath>

namespace engine::core {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // A default-constructed vector is zero, so a scale has to be set to one() explicitly, as
  // Transform does for its local scale.
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact comparison of each float; computed positions that differ by rounding are unequal.
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Cheaper than magnitude() for comparing lengths; the limit must be squared as well, as in
  // Transform::lookAt.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Lengths up to 1e-5 give zero, so callers that need a unit vector have to allow for a zero
  // result.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }

  static constexpr float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the operands sets the sign: cross(right, up) is forward, cross(up, right) is
  // back. The result is zero for parallel vectors.
  static constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies axis by axis; Transform::lossyScale chains it up the hierarchy.
  static constexpr Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  // The unsigned angle between two vectors in degrees, 0..180.
  static float angle(const Vector3& from, const Vector3& to);
  // The angle from `from` to `to` about `axis`, in degrees, -180..180.
  static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta);
  static Vector3 project(const Vector3& v, const Vector3& onNormal);
  static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 min(const Vector3& a, const Vector3& b);
  static Vector3 max(const Vector3& a, const Vector3& b);
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine::core
