#pragma once
// An axis-aligned rectangle: x, y of one corner, width and height. Screen rectangles count from
// the bottom-left corner, GUI rectangles from the top-left; the rectangle itself does not care.
#include "engine/core/vector2.h"

namespace engine::core {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

  constexpr float xMin() const { return width >= 0.0f ? x : x + width; }
  constexpr float xMax() const { return width >= 0.0f ? x + width : x; }
  constexpr float yMin() const { return height >= 0.0f ? y : y + height; }
  constexpr float yMax() const { return height >= 0.0f ? y + height : y; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }

  // Inclusive of the lower edges, exclusive of the upper ones.
  constexpr bool contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  constexpr bool overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::core
