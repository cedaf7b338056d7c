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

const std::filesystem::path kContent = std::filesystem::path(PARKING_SOURCE_DIR) / "content";

// The game's own input map from the content.
class InputAxesTest : public parking::testing::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    std::string error;
    auto map = InputMap::load(kContent / "Input" / "axes.json", error);
    ASSERT_TRUE(map) << error;
    Input::setInputMap(std::move(*map));
  }
};

TEST_F(InputAxesTest, ContentMapNamesEveryAxisAndButtonTheGameReads) {
  for (const char* name : {"Throttle", "Brake", "Horizontal", "Handbrake", "Clutch", "Mouse X", "Mouse Y", "ShiftUp",
                           "ShiftDown", "StartEngine", "reverse", "neutral", "first", "second", "third", "fourth",
                           "fifth", "sixth"}) {
    EXPECT_NE(Input::inputMap().find(name), nullptr) << name;
  }
}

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
  EXPECT_NEAR(Input::getAxis("Throttle"), 3.0f / 60.0f, 1e-5f);
  step(9);
  EXPECT_NEAR(Input::getAxis("Throttle"), 0.5f, 1e-4f);
  step(20);
  EXPECT_FLOAT_EQ(Input::getAxis("Throttle"), 1.0f);

  Input::injectKey(KeyCode::UpArrow, false);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Throttle"), 0.0f);
  EXPECT_NEAR(Input::getAxis("Throttle"), 1.0f - 3.0f / 60.0f, 1e-5f);
  step(19);
  EXPECT_NEAR(Input::getAxis("Throttle"), 0.0f, 1e-5f);
}

TEST_F(InputAxesTest, SteeringSnapsThroughZeroAndOppositeKeysCancel) {
  Input::injectKey(KeyCode::D, true);
  step(30);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
  Input::injectKey(KeyCode::D, false);
  Input::injectKey(KeyCode::LeftArrow, true);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
  EXPECT_NEAR(Input::getAxis("Horizontal"), -3.0f / 60.0f, 1e-5f) << "jumped to 0, then ramped";
  Input::injectKey(KeyCode::RightArrow, true);
  step();
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputAxesTest, GamepadAxisWithDeadZoneAndTheStrongestBindingWins) {
  Input::injectGamepadAxis(GamepadAxis::LeftX, 0.1f);
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.0f) << "inside the dead zone";
  Input::injectGamepadAxis(GamepadAxis::LeftX, -0.575f);
  step();
  EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-5f);
  EXPECT_NEAR(Input::getAxisRaw("Horizontal"), -0.5f, 1e-5f);
  Input::injectKey(KeyCode::RightArrow, true);
  step(30);
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);

  Input::injectGamepadAxis(GamepadAxis::TriggerRight, 0.8f);
  step();
  EXPECT_NEAR(Input::getAxis("Throttle"), (0.8f - 0.05f) / 0.95f, 1e-5f);
}

TEST_F(InputAxesTest, MouseXIsTheFramesMovementScaled) {
  Input::injectMouseMove({100, 100});
  step();
  Input::injectMouseMove({150, 90});
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse Y"), -1.0f);
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f);
}

TEST_F(InputAxesTest, ButtonsFromKeysAndGamepad) {
  Input::injectKey(KeyCode::LeftShift, true);
  step();
  EXPECT_TRUE(Input::getButtonDown("ShiftUp"));
  EXPECT_TRUE(Input::getButton("ShiftUp"));
  EXPECT_FALSE(Input::getButton("ShiftDown"));
  step();
  EXPECT_FALSE(Input::getButtonDown("ShiftUp"));
  Input::injectKey(KeyCode::LeftShift, false);
  step();
  EXPECT_TRUE(Input::getButtonUp("ShiftUp"));

  Input::injectGamepadButton(GamepadButton::LeftShoulder, true);
  Input::injectGamepadButton(GamepadButton::South, true);
  step();
  EXPECT_TRUE(Input::getButtonDown("ShiftDown"));
  EXPECT_FLOAT_EQ(Input::getAxisRaw("Handbrake"), 1.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Handbrake"), 1.0f) << "the handbrake acts at once";
}

TEST_F(InputAxesTest, UnknownNameGivesNothingAndOneWarning) {
  LogCapture log;
  step();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_FALSE(Input::getButton("Vertical"));
  EXPECT_EQ(log.count("[Input]: the axis or button 'Vertical' is not set up"), 1);
}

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

TEST(InputMapTest, ReportsWhatIsWrongWithABinding) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"{\"bindings\": []}", "list \"axes\""},
      {R"({"axes": [{"positive": ["W"]}]})", "binding 0: 'name'"},
      {R"({"axes": [{"name": "A", "positive": ["Wq"]}]})", "unknown name 'Wq' in 'positive'"},
      {R"({"axes": [{"name": "A", "positive": ["W"], "gamepadAxis": "LeftX"}]})", "or one gamepad axis"},
      {R"({"axes": [{"name": "A"}]})", "binding 0 ('A'): a binding takes"},
      {R"({"axes": [{"name": "A", "mouse": "Z"}]})", "'mouse' must be"},
      {R"({"axes": [{"name": "A", "gamepadAxis": "LeftZ"}]})", "unknown gamepad axis"},
      {R"({"axes": [{"name": "A", "positive": ["W"], "speed": 3}]})", "unknown field 'speed'"},
      {R"({"axes": [{"name": "A", "positive": ["W"], "gravity": "fast"}]})", "'gravity' must be a number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputMap::parse(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
  }
}

}  // namespace
