// One car, two ways to drive it on a desktop: keys take the car from the touch controls and drive
// it like an automatic (forward from neutral, backing up on the brake at standstill), a touch
// hands it back, and a car driven by anyone else is left alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/axis_car_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/input_switch.h"
#include "game/vehicle/mobile_car_controller.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::input::Input;
using engine::input::KeyCode;
using engine::input::TouchPhase;
using engine::vehicle::CarDynamics;
using engine::vehicle::ControllerSelection;
using engine::vehicle::Drivetrain;

class InputSwitchTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    ASSERT_TRUE(Input::loadInputMapFromContent());
    ground();
    car = makeCar({0, 0.02f, 0}, ControllerSelection::Mobile);
    car->addComponent<game::vehicle::CarBehavior>();
    car->addComponent<game::vehicle::AxisCarController>();
    car->addComponent<game::vehicle::MobileCarController>();
    car->addComponent<game::vehicle::InputSwitch>();
    dynamics = car->getComponent<CarDynamics>();
    drivetrain = car->getComponent<Drivetrain>();
    runFor(0.5f);
  }
  // Signed speed along the car's forward axis.
  float forwardSpeed() const { return drivetrain->velo(); }

  engine::core::GameObject* car = nullptr;
  CarDynamics* dynamics = nullptr;
  Drivetrain* drivetrain = nullptr;
};

TEST_F(InputSwitchTest, KeysTakeTheCarAndDriveItForwardFromNeutral) {
  ASSERT_EQ(drivetrain->gear(), 1);
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(3.0f);
  EXPECT_EQ(dynamics->controller, ControllerSelection::Axis);
  EXPECT_GE(drivetrain->gear(), 2);
  EXPECT_GT(forwardSpeed(), 2.0f);
}

TEST_F(InputSwitchTest, BrakeKeyStopsTheCarThenBacksItUp) {
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(2.0f);
  Input::injectKey(KeyCode::UpArrow, false);
  Input::injectKey(KeyCode::DownArrow, true);
  runFor(6.0f);
  EXPECT_EQ(drivetrain->gear(), 0);
  EXPECT_LT(forwardSpeed(), -0.5f);
}

// Stopping in a bay with the brake key keeps the car there: reverse waits until the brake has
// held the car still for half a second, and then backs up no faster than 15 km/h.
TEST_F(InputSwitchTest, ReverseWaitsForTheBrakeHeldAtAStandstillAndIsCapped) {
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(2.0f);
  Input::injectKey(KeyCode::UpArrow, false);
  Input::injectKey(KeyCode::DownArrow, true);
  for (int i = 0; i < 600 && drivetrain->speed() >= 0.3f; ++i) step(1);
  ASSERT_LT(drivetrain->speed(), 0.3f);
  runFor(0.4f);
  EXPECT_GE(drivetrain->gear(), 2) << "still held in the bay";
  EXPECT_LT(drivetrain->speed(), 0.3f);
  runFor(0.4f);  // the hold and the gear change's own quarter second
  EXPECT_EQ(drivetrain->gear(), 0);
  float fastest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    step(1);
    fastest = std::max(fastest, -forwardSpeed());
  }
  EXPECT_GT(fastest, 3.5f);
  EXPECT_LT(fastest * 3.6f, 15.5f);
  // A tap on the brake at a standstill is only a stop.
  Input::injectKey(KeyCode::DownArrow, false);
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(1.5f);
  Input::injectKey(KeyCode::UpArrow, false);
  Input::injectKey(KeyCode::DownArrow, true);
  for (int i = 0; i < 600 && drivetrain->speed() >= 0.3f; ++i) step(1);
  runFor(0.2f);
  Input::injectKey(KeyCode::DownArrow, false);
  runFor(1.0f);
  EXPECT_GE(drivetrain->gear(), 2);
}

TEST_F(InputSwitchTest, ATouchHandsTheCarBackToTheTouchControls) {
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(0.5f);
  Input::injectKey(KeyCode::UpArrow, false);
  runFor(0.5f);
  ASSERT_EQ(dynamics->controller, ControllerSelection::Axis);
  touch(0, {900, 500}, TouchPhase::Began);
  runFor(0.1f);
  EXPECT_EQ(dynamics->controller, ControllerSelection::Mobile);
  EXPECT_FALSE(drivetrain->autoReverse);
}

TEST_F(InputSwitchTest, ACarDrivenByAnotherDriverKeepsIt) {
  dynamics->controller = ControllerSelection::External;
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(1.0f);
  EXPECT_EQ(dynamics->controller, ControllerSelection::External);
  EXPECT_EQ(drivetrain->gear(), 1);
}

}  // namespace
