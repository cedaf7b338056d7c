/*
 * Computes the angle between two vectors from their dot product, and interpolation that stays
 * between its end points.
 */
#include "engine/core/vector2.h"

#include "engine/core/mathf.h"

namespace engine::core {

float Vector2::angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the quotient past 1, where acos gives NaN.
  float c = mathf::clamp(dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * mathf::kRad2Deg;
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
  t = mathf::clamp01(t);
  return a + (b - a) * t;
}

}  // namespace engine::core
