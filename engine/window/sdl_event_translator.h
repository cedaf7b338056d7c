#pragma once
// Turns SDL events into the game's input events: positions in pixels from the bottom-left of
// the game's view (core::Screen: the drawable above the rows a banner may take), gamepad sticks
// with up and right positive, acceleration in g pointing the way gravity pulls (the device at
// rest face up reads (0, 0, -1)). Internal to engine_window.
#include <SDL.h>

#include <optional>

#include "engine/input/input_event.h"

namespace engine::window {

class SdlEventTranslator {
 public:
  // The drawable's size in pixels and the window's size in SDL's window units.
  void setSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

  // The input event an SDL event stands for, if any. Mouse events that SDL makes up from touches
  // are dropped (the touches themselves arrive).
  std::optional<input::InputEvent> translate(const SDL_Event& event) const;

  static std::optional<input::KeyCode> keyCode(SDL_Keycode key);
  static std::optional<input::GamepadButton> gamepadButton(Uint8 button);

 private:
  static std::optional<input::InputEvent> keyEvent(const SDL_KeyboardEvent& e);
  std::optional<input::InputEvent> mouseButtonEvent(const SDL_MouseButtonEvent& e) const;
  std::optional<input::InputEvent> touchEvent(const SDL_TouchFingerEvent& e) const;
  core::Vector2 windowToPixels(int x, int y) const;

  int drawableWidth_ = 1, drawableHeight_ = 1;
  int windowWidth_ = 1, windowHeight_ = 1;
};

}  // namespace engine::window
