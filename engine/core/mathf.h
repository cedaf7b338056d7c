#pragma once
// Scalar helpers shared by the whole game: clamping, interpolation, angles and rounding.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::core::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;

template <class T>
constexpr T clamp(T value, T lo, T hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

// Linear interpolation with t clamped to 0..1.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
inline float inverseLerp(float a, float b, float value) {
  return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// Wraps t into 0..length.
inline float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// The signed shortest difference from angle `current` to angle `target`, in degrees (-180..180].
inline float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// Interpolates between two angles in degrees along the shorter arc; t clamped to 0..1.
inline float lerpAngle(float a, float b, float t) {
  return a + deltaAngle(a, b) * clamp01(t);
}

inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

inline float moveTowardsAngle(float current, float target, float maxDelta) {
  float delta = deltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return moveTowards(current, current + delta, maxDelta);
}

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float roundHalfEven(float value) { return std::nearbyint(value); }
inline double roundHalfEven(double value) { return std::nearbyint(value); }
inline int roundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
inline int roundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }

inline int floorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int ceilToInt(float value) { return static_cast<int>(std::ceil(value)); }

// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

}  // namespace engine::core::mathf
