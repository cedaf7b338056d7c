/*
 * Drives AxisCarController with injected gamepad axes, keys and mouse moves and checks the pedal
 * values, target gear and camera view that come out. SetUp binds the named axes first, then builds
 * the ground, a car with its controllers and a camera rig. A test injects raw input through Input,
 * runs frames, and reads the controller's fields, the drivetrain's gear or the rig's yaw. Injected
 * input stays in force until the next injection, so a test has to release a key itself before it
 * can count as pressed again.
 */
#include <gtest/gtest.h>

#include "engine/input/input_map.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/axis_car_controller.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::input::AxisBinding;
using engine::input::GamepadAxis;
using engine::input::Input;
using engine::input::KeyCode;
using game::vehicle::AxisCarController;
using game::vehicle::CameraController;

// Sensitivity 1 and no dead zone let an injected value reach the controller unchanged, so the
// expected numbers depend only on its own shaping.
AxisBinding analog(const char* name, GamepadAxis axis) {
  AxisBinding b;
  b.name = name;
  b.gamepadAxis = axis;
  b.sensitivity = 1.0f;
  b.dead = 0.0f;
  return b;
}

AxisBinding key(const char* name, KeyCode k) {
  AxisBinding b;
  b.name = name;
  b.positiveKeys = {k};
  return b;
}

class AxisCarControllerTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    engine::input::InputMap map;
    map.add(analog("Throttle", GamepadAxis::RightY));
    map.add(analog("Brake", GamepadAxis::LeftY));
    map.add(analog("Horizontal", GamepadAxis::LeftX));
    map.add(analog("Handbrake", GamepadAxis::TriggerLeft));
    map.add(analog("Clutch", GamepadAxis::RightX));
    AxisBinding mouse;
    mouse.name = "Mouse X";
    mouse.mouse = engine::input::MouseAxis::X;
    mouse.sensitivity = 0.1f;
    map.add(mouse);
    map.add(key("ShiftUp", KeyCode::E));
    map.add(key("ShiftDown", KeyCode::Q));
    map.add(key("StartEngine", KeyCode::I));
    const char* gate[] = {"reverse", "neutral", "first", "second", "third", "fourth", "fifth", "sixth"};
    KeyCode keys[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                      KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7};
    // The position in the gate is the gear number: index 0 is reverse, 1 neutral, 2 first. Alpha3
    // is therefore "second" and selects gear 3.
    for (int i = 0; i < 8; ++i) map.add(key(gate[i], keys[i]));
    Input::setInputMap(map);
    ground();
    car = makeCar({0, 0.02f, 0}, engine::vehicle::ControllerSelection::Axis);
    drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
    behavior = car->addComponent<game::vehicle::CarBehavior>();
    axis = car->addComponent<AxisCarController>();
    rig = engine::core::GameObject::create("cam")->addComponent<CameraController>();
    // Lets the components start and the car come to rest, so that tests begin from a settled car
    // in neutral.
    runFor(0.5f);
  }

  engine::core::GameObject* car = nullptr;
  engine::vehicle::Drivetrain* drivetrain = nullptr;
  game::vehicle::CarBehavior* behavior = nullptr;
  AxisCarController* axis = nullptr;
  CameraController* rig = nullptr;
};

// Normalizing maps -1..1 to 0..1 as (raw + 1) / 2, and squaring comes after it: 0.6 becomes 0.8,
// then 0.64. In the other order the last result would be 0.68. Squaring alone loses the sign, so
// -0.5 gives 0.25.
TEST_F(AxisCarControllerTest, PedalAxesAreNormalizedThenSquaredOnRequest) {
  struct Case { bool normalize, exponential; float raw, shaped; };
  for (Case k : {Case{false, false, 0.6f, 0.6f}, {true, false, 0.6f, 0.8f}, {false, true, 0.6f, 0.36f},
                 {true, true, 0.6f, 0.64f}, {true, false, -1.0f, 0.0f}, {false, true, -0.5f, 0.25f}}) {
    axis->normalizeThrottleInput = axis->normalizeBrakesInput = axis->normalizeClutchInput = k.normalize;
    axis->exponentialThrottleInput = axis->exponentialBrakesInput = axis->exponentialClutchInput = k.exponential;
    Input::injectGamepadAxis(GamepadAxis::RightY, k.raw);
    Input::injectGamepadAxis(GamepadAxis::LeftY, k.raw);
    Input::injectGamepadAxis(GamepadAxis::RightX, k.raw);
    Input::injectGamepadAxis(GamepadAxis::LeftX, k.raw);
    step(1);
    EXPECT_NEAR(axis->throttleInput, k.shaped, 1e-5f) << k.normalize << k.exponential << k.raw;
    EXPECT_NEAR(axis->brakeInput, k.shaped, 1e-5f);
    EXPECT_NEAR(axis->clutchInput, k.shaped, 1e-5f);
  }
}

// The pedal value is multiplied by overrideThrottle, 0.8 * 0.5 = 0.4, and disableCBC takes the
// factor out again.
TEST_F(AxisCarControllerTest, ThrottleIsScaledByTheCarBehaviourUnlessDisabled) {
  behavior->overrideThrottle = 0.5f;
  Input::injectGamepadAxis(GamepadAxis::RightY, 0.8f);
  step(1);
  EXPECT_NEAR(axis->throttleInput, 0.4f, 1e-5f);
  axis->disableCBC = true;
  step(1);
  EXPECT_NEAR(axis->throttleInput, 0.8f, 1e-5f);
}

TEST_F(AxisCarControllerTest, ShiftButtonsStepTheGearAndTheStartButtonIsPassedOn) {
  ASSERT_EQ(drivetrain->gear(), 1);
  Input::injectKey(KeyCode::E, true);
  step(1);
  EXPECT_EQ(axis->targetGear, 2);
  Input::injectKey(KeyCode::E, false);
  // The target gear changes in the frame of the key press, while the drivetrain is given time to
  // complete the shift.
  runFor(0.5f);
  EXPECT_EQ(drivetrain->gear(), 2);
  EXPECT_EQ(axis->targetGear, 2);  // held down only once
  Input::injectKey(KeyCode::Q, true);
  Input::injectKey(KeyCode::I, true);
  step(1);
  EXPECT_EQ(axis->targetGear, 1);
  EXPECT_TRUE(axis->startEngineInput);
}

// With shifter set, the gear follows the key being held instead of counting presses.
TEST_F(AxisCarControllerTest, TheHShifterHoldsTheGearOfTheHeldButtonAndNeutralWithoutOne) {
  drivetrain->shifter = true;
  Input::injectKey(KeyCode::Alpha3, true);  // "second"
  runFor(0.5f);
  EXPECT_EQ(axis->targetGear, 3);
  EXPECT_EQ(drivetrain->gear(), 3);
  Input::injectKey(KeyCode::Alpha0, true);  // reverse comes first in the gate
  // Alpha3 is still down here, so two gate keys compete and the earlier entry wins.
  step(1);
  EXPECT_EQ(axis->targetGear, 0);
  Input::injectKey(KeyCode::Alpha0, false);
  Input::injectKey(KeyCode::Alpha3, false);
  runFor(1.0f);
  EXPECT_EQ(axis->targetGear, 1);
  EXPECT_EQ(drivetrain->gear(), 1);
}

TEST_F(AxisCarControllerTest, KeysRTAndFPickTheViewAndResetTheYaw) {
  struct Case { KeyCode key; CameraController::ViewModes mode; };
  for (Case k : {Case{KeyCode::T, CameraController::ViewModes::Top}, {KeyCode::F, CameraController::ViewModes::Near},
                 {KeyCode::R, CameraController::ViewModes::Far}}) {
    // A yaw other than zero before each key press makes the reset visible.
    rig->yawAngle = 30.0f;
    Input::injectKey(k.key, true);
    step(1);
    EXPECT_EQ(rig->ViewMode, k.mode);
    EXPECT_EQ(rig->yawAngle, 0.0f);
    Input::injectKey(k.key, false);
    // A frame with the key up keeps it from being held together with the next case's key.
    step(1);
  }
}

TEST_F(AxisCarControllerTest, DraggingTheMouseInTheCentreSpinsTheView) {
  // The area spans x 720 to 1200 and y 270 to 810, so the press at (960, 540) lands in its middle.
  EXPECT_EQ(axis->spinTouchArea(), engine::core::Rect(720.0f, 270.0f, 480.0f, 540.0f));
  Input::injectMouseMove({960, 540});
  // The pointer gets there a frame before the press, so the way to the centre does not count as a
  // drag.
  step(1);
  Input::injectMouseButton(0, true, {960, 540});
  step(1);
  EXPECT_FLOAT_EQ(rig->yawAngle, 0.0f);
  Input::injectMouseMove({965, 540});  // 5 pixels: "Mouse X" 0.5, times 10
  step(1);
  EXPECT_NEAR(rig->yawAngle, 5.0f, 1e-4f);
  // 200 pixels would give 200 * 0.1 * 10 = 200 degrees; the limit leaves 15, added to the 5 from
  // before.
  Input::injectMouseMove({1165, 540});  // a big drag is limited to 15 degrees a frame
  step(1);
  EXPECT_NEAR(rig->yawAngle, 20.0f, 1e-4f);
  Input::injectMouseButton(0, false, {1165, 540});
  // A long move with the button up must leave the yaw alone.
  Input::injectMouseMove({100, 540});
  step(2);
  EXPECT_NEAR(rig->yawAngle, 20.0f, 1e-4f);
}

}  // namespace
