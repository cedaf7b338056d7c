/*
 * A small constexpr value type whose arithmetic works on all four channels, alpha included.
 * Nothing is clamped except the t of lerp, so results can leave 0..1 and a caller that needs the
 * range must clamp them.
 */
#pragma once
// A colour with red, green, blue and alpha in 0..1.
namespace engine::core {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // Opaque by default, so Color() equals black() and not clear().
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // Not pure red plus green: the green is lowered and there is a trace of blue.
  static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }

  // Interpolation with t clamped to 0..1.
  static constexpr Color lerp(const Color& x, const Color& y, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return lerpUnclamped(x, y, t);
  }
  // Goes past the ends when t is outside 0..1: from 0.5 to 1 with t = 2 a channel becomes 1.5.
  static constexpr Color lerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha adds too: two opaque colours give an alpha of 2.
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine::core
