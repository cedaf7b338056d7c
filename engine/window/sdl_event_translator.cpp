/*
 * Maps SDL's events onto the game's own input events, one at a time and without keeping any input
 * state. translate picks a converter by event type, and an event with no counterpart in the game
 * gives an empty result. The only state is the pair of drawable and window sizes, which mouse and
 * touch positions are scaled by, so setSizes has to follow every change of size. Positions also
 * depend on the current bottom edge of the game's view, read from core::Screen at each event.
 */
#include "engine/window/sdl_event_translator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/screen.h"

namespace engine::window {
namespace {

using input::GamepadAxis;
using input::GamepadButton;
using input::InputEvent;
using input::KeyCode;

// In m/s², the unit of SDL's accelerometer values; dividing by it gives g.
constexpr float kStandardGravity = 9.80665f;

// Looks up keys that do not lie in the consecutive ranges keyCode handles. Several SDL keys may
// share one game key: Android's back button acts as Escape and the keypad's Enter as Return.
std::optional<KeyCode> specialKey(SDL_Keycode key) {
  // The size must match the number of entries: a larger one would leave zeroed pairs at the end,
  // which would match SDLK_UNKNOWN.
  static const std::array<std::pair<SDL_Keycode, KeyCode>, 20> keys{{
      {SDLK_ESCAPE, KeyCode::Escape},      {SDLK_AC_BACK, KeyCode::Escape},   {SDLK_RETURN, KeyCode::Return},
      {SDLK_KP_ENTER, KeyCode::Return},    {SDLK_SPACE, KeyCode::Space},      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_TAB, KeyCode::Tab},            {SDLK_LEFT, KeyCode::LeftArrow},   {SDLK_RIGHT, KeyCode::RightArrow},
      {SDLK_UP, KeyCode::UpArrow},         {SDLK_DOWN, KeyCode::DownArrow},   {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RSHIFT, KeyCode::RightShift},  {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_LALT, KeyCode::LeftAlt},       {SDLK_RALT, KeyCode::RightAlt},    {SDLK_PAGEUP, KeyCode::PageUp},
      {SDLK_PAGEDOWN, KeyCode::PageDown},  {SDLK_HOME, KeyCode::Home},
  }};
  if (key == SDLK_END) return KeyCode::End;
  for (const auto& [sdl, code] : keys) {
    if (sdl == key) return code;
  }
  return std::nullopt;
}

std::optional<GamepadAxis> gamepadAxis(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::TriggerRight;
    default: return std::nullopt;
  }
}

std::optional<InputEvent> axisEvent(const SDL_ControllerAxisEvent& e) {
  auto axis = gamepadAxis(e.axis);
  if (!axis) return std::nullopt;
  InputEvent out;
  out.type = InputEvent::Type::GamepadAxisMoved;
  out.axis = *axis;
  // The raw range is lopsided, -32768 to 32767, so the lowest value would come out just below -1
  // without the clamp. A stick pushed fully up reads -32768, becomes -1 here and +1 after the flip
  // below. Triggers run from 0 to 1.
  float v = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
  // SDL counts stick y downwards; the game counts up as positive.
  if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) v = -v;
  out.value = v;
  return out;
}

std::optional<InputEvent> sensorEvent(const SDL_ControllerSensorEvent& e) {
  // Other sensors, such as a gyroscope, are ignored. A pad axis reading 9.80665 comes out as -1 g.
  if (e.sensor != SDL_SENSOR_ACCEL) return std::nullopt;
  InputEvent out;
  out.type = InputEvent::Type::Acceleration;
  // The sensor reports the push that holds the pad up; the game wants the pull of gravity.
  out.acceleration = {-e.data[0] / kStandardGravity, -e.data[1] / kStandardGravity, -e.data[2] / kStandardGravity};
  return out;
}

// Passes on focus changes alone; resizing, minimising and restoring are handled by Window before
// the event gets here.
std::optional<InputEvent> focusEvent(const SDL_WindowEvent& e) {
  InputEvent out;
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    out.type = InputEvent::Type::FocusLost;
  } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    out.type = InputEvent::Type::FocusGained;
  } else {
    return std::nullopt;
  }
  return out;
}

}  // namespace

// Sizes are kept at 1 or more because windowToPixels divides by the window's size, and a size of 0
// must not reach it.
void SdlEventTranslator::setSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
}

// Scales window units to drawable pixels and turns y upwards. With a 1600x1200 drawable on an
// 800x600 window and the view's bottom at 0, the point (10, 0) becomes (20, 1199). The 1 is taken
// off because rows count from 0 to height - 1. A point below the view's bottom edge gets a
// negative y.
core::Vector2 SdlEventTranslator::windowToPixels(int x, int y) const {
  float sx = static_cast<float>(drawableWidth_) / windowWidth_;
  float sy = static_cast<float>(drawableHeight_) / windowHeight_;
  // The game's view starts above the window's rows that a banner laid out apart takes.
  const auto bottom = static_cast<float>(core::Screen::viewBottom());
  return {static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - 1.0f - static_cast<float>(y) * sy - bottom};
}

// Letters, digits and F1 to F12 are consecutive in SDL, so an offset carries them over: SDLK_c is
// A + 2. This relies on KeyCode keeping each of these runs consecutive and in the same order. SDL
// keycodes follow the keyboard layout, not the physical position of the key.
std::optional<KeyCode> SdlEventTranslator::keyCode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  return specialKey(key);
}

// Names the face buttons by their place on the pad instead of their letter. Buttons not listed,
// such as the stick clicks, give nothing.
std::optional<GamepadButton> SdlEventTranslator::gamepadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<InputEvent> SdlEventTranslator::keyEvent(const SDL_KeyboardEvent& e) {
  auto key = keyCode(e.keysym.sym);
  // Auto-repeat is dropped, so holding a key gives one KeyDown until it is released.
  if (!key || e.repeat) return std::nullopt;
  InputEvent out;
  out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  out.key = *key;
  return out;
}

std::optional<InputEvent> SdlEventTranslator::mouseButtonEvent(const SDL_MouseButtonEvent& e) const {
  // SDL numbers the buttons left 1, middle 2, right 3, while the game has left 0, right 1, middle
  // 2, so subtracting one would swap right and middle. Further buttons are ignored.
  static constexpr std::array<std::pair<Uint8, int>, 3> buttons{{{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}}};
  auto b = std::find_if(buttons.begin(), buttons.end(), [&](const auto& p) { return p.first == e.button; });
  if (e.which == SDL_TOUCH_MOUSEID || b == buttons.end()) return std::nullopt;
  InputEvent out;
  out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
  out.button = b->second;
  out.position = windowToPixels(e.x, e.y);
  return out;
}

// Needs the drawable's size alone, as the input is already a fraction: on a 1600x1200 drawable
// with the view's bottom at 0, (0.5, 0.25) becomes (800, 900). The finger's id is passed on so
// that several touches can be told apart.
std::optional<InputEvent> SdlEventTranslator::touchEvent(const SDL_TouchFingerEvent& e) const {
  InputEvent out;
  out.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
             : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                      : InputEvent::Type::TouchMove;
  out.fingerId = static_cast<int64_t>(e.fingerId);
  // Touch positions come as fractions of the window from its top-left corner.
  out.position = {e.x * static_cast<float>(drawableWidth_),
                  (1.0f - e.y) * static_cast<float>(drawableHeight_) - static_cast<float>(core::Screen::viewBottom())};
  return out;
}

std::optional<InputEvent> SdlEventTranslator::translate(const SDL_Event& e) const {
  // SDL_Event is a union, and the type tells which member is valid; each case may read only the
  // member that belongs to it.
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return keyEvent(e.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return mouseButtonEvent(e.button);
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      InputEvent out;
      out.type = InputEvent::Type::MouseMove;
      out.position = windowToPixels(e.motion.x, e.motion.y);
      return out;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return touchEvent(e.tfinger);
    // The pad's id is not carried over for sticks, buttons or sensors, so several connected pads
    // act as one.
    case SDL_CONTROLLERAXISMOTION:
      return axisEvent(e.caxis);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto button = gamepadButton(e.cbutton.button);
      if (!button) return std::nullopt;
      InputEvent out;
      out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
      out.gamepadButton = *button;
      return out;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      return sensorEvent(e.csensor);
    case SDL_WINDOWEVENT:
      return focusEvent(e.window);
    // Quit and the connecting or removal of pads do not get this far from Window::pollEvents,
    // which deals with them itself.
    default:
      return std::nullopt;
  }
}

}  // namespace engine::window
