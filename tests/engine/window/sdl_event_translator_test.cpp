/*
 * Checks how SDL events become the game's input events, for keys, mouse, touch, gamepad, tilt and
 * window focus. Each test fills an SDL_Event by hand and passes it to translate(), whose result is
 * empty when the event is to be dropped. Pointer positions also depend on the sizes given to
 * setSizes() beforehand and on the view bottom kept in Screen, which is shared between tests.
 */
#include "engine/window/sdl_event_translator.h"

#include <gtest/gtest.h>

#include "engine/core/screen.h"

namespace {

using engine::input::GamepadAxis;
using engine::input::GamepadButton;
using engine::input::InputEvent;
using engine::input::KeyCode;
using engine::window::SdlEventTranslator;
using Type = InputEvent::Type;

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  // A 1280x720 drawable in a window of half that size in SDL's units (a high-density screen).
  void SetUp() override { translator.setSizes(1280, 720, 640, 360); }
  SdlEventTranslator translator;
};

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST_F(SdlEventTranslatorTest, KeysMapToTheGamesKeyCodes) {
  // Several keys may share a code: Android's back button counts as Escape and the keypad's Enter
  // as Return.
  const std::pair<SDL_Keycode, KeyCode> cases[] = {
      {SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},         {SDLK_1, KeyCode::Alpha1},
      {SDLK_F12, KeyCode::F12},      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_END, KeyCode::End},
      {SDLK_KP_ENTER, KeyCode::Return},
  };
  for (const auto& [sym, code] : cases) {
    auto down = translator.translate(key(SDL_KEYDOWN, sym));
    ASSERT_TRUE(down) << sym;
    EXPECT_EQ(down->type, Type::KeyDown);
    EXPECT_EQ(down->key, code) << sym;
    EXPECT_EQ(translator.translate(key(SDL_KEYUP, sym))->type, Type::KeyUp);
  }
  EXPECT_FALSE(translator.translate(key(SDL_KEYDOWN, SDLK_a, 1))) << "held keys repeat nothing";
  EXPECT_FALSE(translator.translate(key(SDL_KEYDOWN, SDLK_CAPSLOCK)));
}

TEST_F(SdlEventTranslatorTest, MousePositionsArePixelsFromTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 0;
  auto down = translator.translate(e);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, Type::MouseDown);
  // The right button is 1 here, while SDL numbers it 3.
  EXPECT_EQ(down->button, 1);
  // One window unit is two pixels, and rows count up from the bottom: 10 x 2 = 20 and 720 - 1 - 0
  // = 719.
  EXPECT_FLOAT_EQ(down->position.x, 20.0f);
  EXPECT_FLOAT_EQ(down->position.y, 719.0f);

  e.type = SDL_MOUSEMOTION;
  e.motion.x = 320;
  e.motion.y = 359;
  auto move = translator.translate(e);
  EXPECT_EQ(move->type, Type::MouseMove);
  EXPECT_FLOAT_EQ(move->position.x, 640.0f);
  EXPECT_FLOAT_EQ(move->position.y, 1.0f);

  e.type = SDL_MOUSEBUTTONUP;
  // SDL also sends finger events for the same touch, so taking these too would count it twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translator.translate(e)) << "mouse events made up from touches are dropped";
  // No longer marked as a touch, so that the button itself must be the reason for dropping it.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_X1;
  EXPECT_FALSE(translator.translate(e));
}

TEST_F(SdlEventTranslatorTest, TouchesKeepTheirFingerAndPosition) {
  SDL_Event e{};
  e.type = SDL_FINGERMOTION;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;
  auto t = translator.translate(e);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->type, Type::TouchMove);
  EXPECT_EQ(t->fingerId, 7);
  // SDL gives touches as fractions of the window: 0.25 x 1280 = 320, and (1 - 0.25) x 720 = 540,
  // with no row taken off as for the mouse.
  EXPECT_FLOAT_EQ(t->position.x, 320.0f);
  EXPECT_FLOAT_EQ(t->position.y, 540.0f);
  e.type = SDL_FINGERUP;
  EXPECT_EQ(translator.translate(e)->type, Type::TouchUp);
}

// Below a view shortened by a banner's strip, the pointer is in the view's pixels: the strip
// lies under the view's bottom edge.
TEST_F(SdlEventTranslatorTest, PointersAreInTheGamesViewAboveABannersStrip) {
  engine::core::Screen::setSize(1280, 720);
  engine::core::Screen::setViewBottom(100);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 0;
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.x = 0.5f;
  touch.tfinger.y = 1.0f;
  auto top = translator.translate(click);
  auto bottom = translator.translate(touch);
  // Screen's state outlives the test and a failed ASSERT returns at once, so the strip is taken
  // away before the checks.
  engine::core::Screen::setViewBottom(0);
  ASSERT_TRUE(top && bottom);
  EXPECT_FLOAT_EQ(top->position.y, 619.0f) << "the window's top row is the view's top row";
  // A touch on the strip comes out below zero and is not clamped: (1 - 1) x 720 - 100.
  EXPECT_FLOAT_EQ(bottom->position.y, -100.0f) << "the window's bottom edge is the strip's";
}

TEST_F(SdlEventTranslatorTest, GamepadSticksTriggersButtonsAndTilt) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The lowest 16-bit value has no positive counterpart in 16 bits, yet must read as exactly 1
  // once turned round.
  e.caxis.value = -32768;
  auto stick = translator.translate(e);
  ASSERT_TRUE(stick);
  EXPECT_EQ(stick->axis, GamepadAxis::LeftY);
  EXPECT_FLOAT_EQ(stick->value, 1.0f) << "pushed up reads positive";
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 16384;
  // Triggers are not turned round; 16384 / 32767 is a little over 0.5, hence the tolerance.
  EXPECT_NEAR(translator.translate(e)->value, 0.5f, 1e-3f);

  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  auto button = translator.translate(b);
  EXPECT_EQ(button->type, Type::GamepadButtonDown);
  EXPECT_EQ(button->gamepadButton, GamepadButton::North);

  SDL_Event s{};
  s.type = SDL_CONTROLLERSENSORUPDATE;
  s.csensor.sensor = SDL_SENSOR_ACCEL;
  s.csensor.data[1] = 9.80665f;
  auto tilt = translator.translate(s);
  ASSERT_TRUE(tilt);
  EXPECT_EQ(tilt->type, Type::Acceleration);
  // SDL measures in m/s² and reads one g upwards at rest; the game counts in g with the opposite
  // sign.
  EXPECT_FLOAT_EQ(tilt->acceleration.y, -1.0f);
  s.csensor.sensor = SDL_SENSOR_GYRO;
  EXPECT_FALSE(translator.translate(s));
}

TEST_F(SdlEventTranslatorTest, FocusChangesBecomeEvents) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(translator.translate(e)->type, Type::FocusLost);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(translator.translate(e)->type, Type::FocusGained);
  // A move says nothing about focus and is dropped.
  e.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(translator.translate(e));
}

}  // namespace
