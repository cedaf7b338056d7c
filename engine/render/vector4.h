#pragma once
// Four floats: a lightmap's scale (x, y) and offset (z, w), and similar packed values.
namespace engine::render {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine::render
