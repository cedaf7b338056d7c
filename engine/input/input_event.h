#pragma once
// One event from the window, a gamepad, a touch screen or an input script.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/input/key_code.h"

namespace engine::input {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

struct InputEvent {
  enum class Type {
    KeyDown, KeyUp,
    MouseDown, MouseUp, MouseMove,    // position: pixels from the bottom-left corner
    TouchDown, TouchMove, TouchUp,    // finger id and position as for the mouse
    GamepadAxisMoved, GamepadButtonDown, GamepadButtonUp,
    Acceleration,                     // device acceleration in g (x right, y up, z out of the screen)
    FocusLost, FocusGained,
  };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  int button = 0;                     // mouse button 0 left, 1 right, 2 middle
  int64_t fingerId = 0;
  core::Vector2 position;
  GamepadAxis axis = GamepadAxis::LeftX;
  GamepadButton gamepadButton = GamepadButton::South;
  float value = 0.0f;                 // gamepad axis -1..1 (triggers 0..1)
  core::Vector3 acceleration;
};

// Names as the input map and input scripts write them: the enumerators' own names ("LeftX", "South").
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);
std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);

}  // namespace engine::input
