#pragma once
// One finger on the screen (or the mouse standing in for the first finger) as seen in a frame.
#include "engine/core/vector2.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small and reused: the lowest number no other current finger holds (the mouse is 0).
  int fingerId = 0;
  core::Vector2 position;       // pixels from the bottom-left corner
  core::Vector2 deltaPosition;  // movement since the previous frame (zero when it began)
  float deltaTime = 0.0f;       // unscaled seconds since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine::input
