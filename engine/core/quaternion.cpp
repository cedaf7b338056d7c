/*
 * Builds, combines and interpolates rotations without shared state. Angles and axes enter through
 * angleAxis, direction pairs through a matrix or a half-way construction, and eulerAngles undoes
 * euler by rebuilding the matrix entries it needs. Products apply their right operand first, which
 * fixes the order in euler. Inputs with no usable direction or length fall back to identity
 * instead of dividing by zero.
 */
#include "engine/core/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"

namespace engine::core {
namespace {

// fmod keeps the sign, so -30 becomes 330. A tiny negative plus 360 can round to exactly 360,
// which the second test turns into 0.
float normalizeDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

// Entries come row by row. Each branch divides by four times a component known to be large: a half
// turn about x has trace -1, m00 = 1, s = 4, so x = 1 and w = 0.
Quaternion fromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                      float m21, float m22) {
  Quaternion q;
  float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = degrees * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first, so reordering these changes what the angles mean.
Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) *
         angleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // Forward is parallel to up: pick any right vector perpendicular to forward.
    r = Vector3::cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f).normalized();
  }
  // f and r are perpendicular unit vectors, so u needs no normalizing. r, u and f become the
  // matrix columns, the images of +x, +y and +z.
  Vector3 u = Vector3::cross(f, r);
  return fromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  float d = Vector3::dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite vectors have a vanishing cross product, so a perpendicular axis is chosen; right
  // fails when a lies along x, hence up.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  // The cross product has length sin and w is 1 + cos, which normalizes to the half angle: at 90
  // degrees both are 1 and become 0.7071.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Dividing by the squared length makes this correct for non-unit input too.
Quaternion Quaternion::inverse(const Quaternion& q) {
  float n = dot(q, q);
  if (n < 1e-12f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b0, float t) {
  t = mathf::clamp01(t);
  Quaternion b = b0;
  float c = dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way.
  if (c < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // sin(theta) nears zero here, so the weights below would lose precision.
  if (c > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(c);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b0, float t) {
  t = mathf::clamp01(t);
  Quaternion b = b0;
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

// The dot product is the cosine of half the angle, hence the doubling. Differences below about
// 0.16 degrees count as 0.
float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * mathf::kRad2Deg;
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float a = angle(from, to);
  if (a == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3.
  return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float sx = mathf::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey = 0.0f;
  float ez = 0.0f;
  // Near x = ±90, y and z turn about the same axis, so z stays 0 and y takes the whole turn.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00);
  }
  return {normalizeDegrees(ex * mathf::kRad2Deg), normalizeDegrees(ey * mathf::kRad2Deg),
          normalizeDegrees(ez * mathf::kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(dot(*this, *this));
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit quaternion only. A 90 degree yaw on +z gives t = (1.414, 0,
// 0) and the result +x.
Vector3 Quaternion::operator*(const Vector3& v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::cross(u, v) * 2.0f;
  return v + t * w + Vector3::cross(u, t);
}

}  // namespace engine::core
