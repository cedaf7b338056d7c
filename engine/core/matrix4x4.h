#pragma once
// A 4x4 matrix, column-major (m[column][row]), for placing things in space and on screen.
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine::core {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 translate(const Vector3& t);
  static Matrix4x4 scale(const Vector3& s);
  static Matrix4x4 rotate(const Quaternion& q);
  static Matrix4x4 trs(const Vector3& t, const Quaternion& r, const Vector3& s);

  float at(int row, int column) const { return m[column][row]; }
  float& at(int row, int column) { return m[column][row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 multiplyPoint(const Vector3& p) const;  // with perspective divide
  Vector3 multiplyPoint3x4(const Vector3& p) const;
  Vector3 multiplyVector(const Vector3& v) const;
  // The inverse of a matrix made of translation, rotation and non-zero scale.
  Matrix4x4 inverseAffine() const;
};

}  // namespace engine::core
