/*
 * Checks named axes and buttons in two parts. The fixture tests load the game's own input map from
 * the content, inject keys, mouse and gamepad values, step the runtime and read the results by
 * name, so their numbers depend on that file. The other tests parse small JSON texts or start
 * runtimes of their own to check loading, error reports and defaults. Injected states last until
 * changed, so a key or stick set earlier in a test still counts later on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using engine::core::LogCapture;
using engine::input::AxisBinding;
using engine::input::GamepadAxis;
using engine::input::GamepadButton;
using engine::input::Input;
using engine::input::InputMap;
using engine::input::KeyCode;

// The source directory comes from the build as a macro, so the tests read the content in place and
// do not depend on the working directory.
const std::filesystem::path kContent = std::filesystem::path(PARKING_SOURCE_DIR) / "content";

// The game's own input map from the content.
class InputAxesTest : public parking::testing::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // Created before loading, because a field that cannot be read is only logged while the load
    // itself succeeds; the test has to look at both.
    LogCapture log;
    auto map = InputMap::load(kContent / "Input" / "axes.json", "Input/axes.json");
    ASSERT_TRUE(map) << map.error();
    // The message after << is evaluated only on failure, when the log has a first entry to show.
    EXPECT_TRUE(log.texts().empty()) << log.texts().front();
    Input::setInputMap(std::move(map).value());
  }
};

// The names are listed by hand: renaming a binding in the content without changing this list fails
// here.
TEST_F(InputAxesTest, ContentMapNamesEveryAxisAndButtonTheGameReads) {
  for (const char* name : {"Throttle", "Brake", "Horizontal", "Handbrake", "Clutch", "Mouse X", "Mouse Y", "ShiftUp",
                           "ShiftDown", "StartEngine", "reverse", "neutral", "first", "second", "third", "fourth",
                           "fifth", "sixth"}) {
    EXPECT_NE(Input::inputMap().find(name), nullptr) << name;
  }
}

// A key that the game reads directly would act twice if a binding used it as well, so both
// directions of each binding are searched.
TEST_F(InputAxesTest, KeysTheGameReadsItselfAreNotMapped) {
  for (const AxisBinding& b : Input::inputMap().bindings()) {
    for (const auto* keys : {&b.positiveKeys, &b.negativeKeys}) {
      for (KeyCode k : {KeyCode::R, KeyCode::T, KeyCode::F, KeyCode::P, KeyCode::Alpha1, KeyCode::Escape, KeyCode::Q,
                        KeyCode::E}) {
        EXPECT_EQ(std::count(keys->begin(), keys->end(), k), 0) << b.name << " uses " << engine::input::keyCodeName(k);
      }
    }
  }
}

TEST_F(InputAxesTest, KeyboardAxisRampsBySensitivityAndFallsByGravity) {
  Input::injectKey(KeyCode::UpArrow, true);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Throttle"), 1.0f);
  // A step lasts 1/60 s and the sensitivity is 3 per second, so one step adds 0.05. The raw value
  // jumps to 1 at once.
  EXPECT_NEAR(Input::getAxis("Throttle"), 3.0f / 60.0f, 1e-5f);
  step(9);
  EXPECT_NEAR(Input::getAxis("Throttle"), 0.5f, 1e-4f);
  step(20);
  // After 30 steps the ramp would have reached 1.5; it stops at 1.
  EXPECT_FLOAT_EQ(Input::getAxis("Throttle"), 1.0f);

  Input::injectKey(KeyCode::UpArrow, false);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Throttle"), 0.0f);
  EXPECT_NEAR(Input::getAxis("Throttle"), 1.0f - 3.0f / 60.0f, 1e-5f);
  // With the one before, 20 steps at 0.05 take the value from 1 back to 0.
  step(19);
  EXPECT_NEAR(Input::getAxis("Throttle"), 0.0f, 1e-5f);
}

TEST_F(InputAxesTest, SteeringSnapsThroughZeroAndOppositeKeysCancel) {
  Input::injectKey(KeyCode::D, true);
  step(30);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
  Input::injectKey(KeyCode::D, false);
  // The release and the opposite key arrive in the same frame, so the axis turns round while its
  // value is still 1. Without the snap it would have to come down through the positive side first.
  Input::injectKey(KeyCode::LeftArrow, true);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(Input::getAxis("Horizontal"), -3.0f / 60.0f, 1e-5f) << "jumped to 0, then ramped";
  // LeftArrow is still held, so the two directions add up to 0.
  Input::injectKey(KeyCode::RightArrow, true);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputAxesTest, GamepadAxisWithDeadZoneAndTheStrongestBindingWins) {
  Input::injectGamepadAxis(GamepadAxis::LeftX, 0.1f);
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.0f) << "inside the dead zone";
  // The value is rescaled beyond the dead zone of 0.15, so that it starts from 0 at the edge:
  // (0.575 - 0.15) / 0.85 = 0.5, with the sign kept. It arrives in one step, without a ramp.
  Input::injectGamepadAxis(GamepadAxis::LeftX, -0.575f);
  step();
  EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-5f);
  EXPECT_NEAR(Input::getAxisRaw("Horizontal"), -0.5f, 1e-5f);
  // The stick still gives -0.5 while the key climbs to 1. The value furthest from 0 wins; the two
  // are not added.
  Input::injectKey(KeyCode::RightArrow, true);
  step(30);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);

  Input::injectGamepadAxis(GamepadAxis::TriggerRight, 0.8f);
  step();
  // The trigger's dead zone is 0.05, which makes 0.8 about 0.79.
  EXPECT_NEAR(Input::getAxis("Throttle"), (0.8f - 0.05f) / 0.95f, 1e-5f);
}

TEST_F(InputAxesTest, MouseXIsTheFramesMovementScaled) {
  // Sets a known starting point in a frame of its own, so the next move is measured from (100,
  // 100).
  Input::injectMouseMove({100, 100});
  step();
  Input::injectMouseMove({150, 90});
  step();
  // 50 pixels to the right at a sensitivity of 0.1 give 5, and 10 pixels down give -1.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse Y"), -1.0f);
  step();
  // Movement belongs to its frame: a mouse at rest reads 0 again.
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);
}

TEST_F(InputAxesTest, ButtonsFromKeysAndGamepad) {
  Input::injectKey(KeyCode::LeftShift, true);
  step();
  EXPECT_TRUE(Input::getButtonDown("ShiftUp"));
  EXPECT_TRUE(Input::getButton("ShiftUp"));
  EXPECT_FALSE(Input::getButton("ShiftDown"));
  step();
  // The key is still held, but the down event lasts for one frame only.
  EXPECT_FALSE(Input::getButtonDown("ShiftUp"));
  Input::injectKey(KeyCode::LeftShift, false);
  step();
  EXPECT_TRUE(Input::getButtonUp("ShiftUp"));

  Input::injectGamepadButton(GamepadButton::LeftShoulder, true);
  Input::injectGamepadButton(GamepadButton::South, true);
  step();
  EXPECT_TRUE(Input::getButtonDown("ShiftDown"));
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Handbrake"), 1.0f);
  // Full after a single step, where the throttle key would stand at 0.05.
  EXPECT_FLOAT_EQ(Input::getAxis("Handbrake"), 1.0f) << "the handbrake acts at once";
}

TEST_F(InputAxesTest, UnknownNameGivesNothingAndOneWarning) {
  LogCapture log;
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_FALSE(Input::getButton("Vertical"));
  // Asked for once as an axis and once as a button, the name is still reported a single time.
  EXPECT_EQ(log.count("[Input]: the axis or button 'Vertical' is not set up"), 1);
}

// The first runtime must be gone before the second starts, hence the inner block. The second then
// shows that the map went with the first, and that loading under plain options fails with a
// message.
TEST(InputMapTest, LoadsFromTheContentRootsAndGoesWithTheRuntime) {
  {
    parking::testing::TestRuntime runtime;
    EXPECT_TRUE(Input::loadInputMapFromContent());
    EXPECT_NE(Input::inputMap().find("Throttle"), nullptr);
  }
  engine::runtime::RuntimeOptions bare;
  parking::testing::TestRuntime runtime(bare);
  EXPECT_EQ(Input::inputMap().find("Throttle"), nullptr);
  LogCapture log;
  EXPECT_FALSE(Input::loadInputMapFromContent());
  EXPECT_TRUE(log.contains("no input map"));
}

// A faulty binding costs a log entry, not the whole map. The cases run from a field that is merely
// skipped to a binding that is left out.
TEST(InputMapTest, FieldsThatCannotBeReadAreReportedAndBrokenBindingsLeftOut) {
  struct Case {
    const char* binding;
    const char* message;
  };
  const Case cases[] = {
      {R"({"positive": ["W"]})", "Input/axes.json: axes[1]: a binding needs a name; it is left out"},
      {R"({"name": "A", "positive": ["Wq"]})", "Input/axes.json: axes[1].positive[0]: unknown value 'Wq' of KeyCode"},
      {R"({"name": "A", "positive": ["W"], "gamepadAxis": "LeftX"})",
       "Input/axes.json: axes[1] ('A'): a binding takes keys and buttons, or one gamepad axis, or one mouse axis"},
      {R"({"name": "A"})", "Input/axes.json: axes[1] ('A'): a binding takes keys and buttons"},
      {R"({"name": "A", "mouse": "Z"})", "Input/axes.json: axes[1].mouse: unknown value 'Z' of MouseAxis"},
      {R"({"name": "A", "gamepadAxis": "LeftZ"})", "Input/axes.json: axes[1].gamepadAxis: unknown value 'LeftZ'"},
      {R"({"name": "A", "positive": ["W"], "speed": 3})", "Input/axes.json: axes[1].speed: unknown field"},
      {R"({"name": "A", "positive": ["W"], "gravity": "fast"})", "Input/axes.json: axes[1].gravity: expected a number"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The case always follows a good binding, which is why the messages say axes[1]. The good one
    // also keeps the map from ending up without bindings, which would make parsing fail.
    auto map = InputMap::parse(std::string(R"({"axes": [{"name": "Ok", "positive": ["S"]}, )") + c.binding + "]}",
                               "Input/axes.json");
    ASSERT_TRUE(map) << c.binding << ": " << map.error();
    EXPECT_NE(map->find("Ok"), nullptr);
    ASSERT_FALSE(log.texts().empty()) << c.binding;
    // rfind with position 0 tests for a prefix, so a message may go on after the part given in the
    // case.
    EXPECT_EQ(log.texts().front().rfind(c.message, 0), 0u) << c.binding << " gave: " << log.texts().front();
  }
}

// Where a binding names no sensitivity, the default depends on its source: 3 for keys and buttons,
// 1 for a gamepad axis and 0.1 for the mouse. A value given in the text wins, as the fourth
// binding shows.
TEST(InputMapTest, ReadBindingsTakeTheirValuesAndSourceDefaults) {
  auto map = InputMap::parse(R"({"axes": [
      {"name": "Keys", "positive": ["W", "Nope"], "negativeButtons": ["South"], "snap": true, "gravity": 5},
      {"name": "Pad", "gamepadAxis": "RightY", "dead": 0.2, "invert": true},
      {"name": "Mouse", "mouse": "Y"},
      {"name": "Tuned", "mouse": "X", "sensitivity": 0.5}]})", "Input/axes.json");
  ASSERT_TRUE(map) << map.error();
  ASSERT_EQ(map->bindings().size(), 4u);
  const AxisBinding& keys = map->bindings()[0];
  // The unknown key "Nope" is dropped from the list, while W and the rest of the binding stay.
  EXPECT_EQ(keys.positiveKeys, (std::vector<KeyCode>{KeyCode::W}));
  EXPECT_EQ(keys.negativeButtons, (std::vector<engine::input::GamepadButton>{engine::input::GamepadButton::South}));
  EXPECT_TRUE(keys.snap);
  EXPECT_FLOAT_EQ(keys.gravity, 5.0f);
  EXPECT_FLOAT_EQ(keys.sensitivity, 3.0f);
  const AxisBinding& pad = map->bindings()[1];
  EXPECT_EQ(pad.gamepadAxis, engine::input::GamepadAxis::RightY);
  EXPECT_FLOAT_EQ(pad.dead, 0.2f);
  EXPECT_TRUE(pad.invert);
  EXPECT_FLOAT_EQ(pad.sensitivity, 1.0f);
  EXPECT_EQ(map->bindings()[2].mouse, engine::input::MouseAxis::Y);
  EXPECT_FLOAT_EQ(map->bindings()[2].sensitivity, 0.1f);
  EXPECT_FLOAT_EQ(map->bindings()[3].sensitivity, 0.5f);
}

TEST(InputMapTest, TextThatIsNoMapFails) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The last case has a proper list, but its one binding names no source and is left out. With
  // nothing usable remaining, the whole map fails.
  const Case cases[] = {
      {"{", "Input/axes.json: invalid JSON"},
      {"[]", "Input/axes.json: expected an object at the top"},
      {R"({"bindings": []})", "Input/axes.json: axes: expected a list of bindings"},
      {R"({"axes": [{"name": "A"}]})", "Input/axes.json: axes: expected a list of bindings"},
  };
  for (const Case& c : cases) {
    auto map = InputMap::parse(c.json, "Input/axes.json");
    ASSERT_FALSE(map) << c.json;
    EXPECT_EQ(map.error().rfind(c.message, 0), 0u) << c.json << " gave: " << map.error();
  }
}

}  // namespace
