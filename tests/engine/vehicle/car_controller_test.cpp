/*
 * Checks how a car takes its driver's inputs: the pedals, steering and gear requests written to
 * the scripted controller, and the choice CarDynamics makes between several controllers on one
 * car. Each test starts with a settled "Common" car, sets inputs, runs frames and reads what was
 * applied from the controller, the drivetrain or the wheels. Requests are taken up while frames
 * run, so a written value shows only after a step; which controller is active can be asked without
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using namespace engine;
using engine::vehicle::CarController;
using engine::vehicle::ControllerSelection;

// Controllers of the three kinds that count their calls and give fixed inputs.
template <CarController::InputKind K>
class Counting : public CarController {
 public:
  int calls = 0;
  float given = 0.0f;
  InputKind inputKind() const override { return K; }
  void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int&) override {
    ++calls;
    t = given;
    b = s = h = c = 0.0f;
    e = false;
  }
};
using AxisInput = Counting<CarController::InputKind::Axis>;
using MobileInput = Counting<CarController::InputKind::Mobile>;

class CarControllerTest : public parking::testing::VehicleFixture {
 protected:
  // The ground comes before the car, because settle() runs 1.5 s of frames. It releases the brake
  // at its end, so a test begins with free pedals.
  void SetUp() override {
    VehicleFixture::SetUp();
    ground(200);
    c = car("Common");
    settle(c);
  }
  Car c;
};

TEST_F(CarControllerTest, InputsAreLimitedAndFlagged) {
  // Pedals are limited to 0..1 and a flag follows the limited value: a throttle of 1.7 is applied
  // as 1 and one of -2 as 0 without a flag, while a brake of 0.01 already raises its flag.
  struct Case { float throttle, brake, handbrake; float appliedThrottle, appliedBrake, appliedHandbrake; bool brakeFlag, accelFlag; };
  for (Case k : {Case{1.7f, -0.5f, 3.0f, 1.0f, 0.0f, 1.0f, false, true}, {0.4f, 0.3f, -1.0f, 0.4f, 0.3f, 0.0f, true, true},
                 {-2.0f, 0.01f, 0.5f, 0.0f, 0.01f, 0.5f, true, false}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, false}}) {
    c.input->throttleValue = k.throttle;
    c.input->brakeValue = k.brake;
    c.input->handbrakeValue = k.handbrake;
    step(3);
    EXPECT_FLOAT_EQ(c.input->throttle(), k.appliedThrottle) << k.throttle;
    EXPECT_FLOAT_EQ(c.input->brake(), k.appliedBrake) << k.brake;
    EXPECT_FLOAT_EQ(c.input->handbrake(), k.appliedHandbrake) << k.handbrake;
    EXPECT_EQ(c.input->brakeFlag(), k.brakeFlag) << k.brake;
    EXPECT_EQ(c.input->acceleratorFlag(), k.accelFlag) << k.throttle;
  }
}

TEST_F(CarControllerTest, SteeringFollowsTheInputAtItsRateAndSaturates) {
  c.input->steerValue = 5.0f;
  step(3);  // 0.05 s: on its way, at the steering rate
  // Under 0.2 after 0.05 s means a rate below 4 a second; the check for exactly 1 then shows that
  // an input of 5 is cut off at full lock.
  EXPECT_GT(c.input->steering(), 0.0f);
  EXPECT_LT(c.input->steering(), 0.2f);
  runFor(1.0f);
  EXPECT_FLOAT_EQ(c.input->steering(), 1.0f);
  float lock = c.axles->frontAxle.maxSteeringAngle;
  EXPECT_NEAR(c.axles->frontAxle.rightWheel->steerAngle(), lock, 1e-3f);  // the inner wheel of a right turn
  EXPECT_LT(c.axles->frontAxle.leftWheel->steerAngle(), lock - 5.0f);     // Ackermann: the outer turns less
  // From full right to full left is a travel of 2, hence the longer run. The left wheel is then
  // the inner one.
  c.input->steerValue = -3.0f;
  runFor(2.0f);
  EXPECT_FLOAT_EQ(c.input->steering(), -1.0f);
  EXPECT_NEAR(c.axles->frontAxle.leftWheel->steerAngle(), -lock, 1e-3f);
}

TEST_F(CarControllerTest, GearRequestsFollowTheShiftingRules) {
  // Gears are indices into the ratio table: 0 is reverse, 1 neutral, 2 first.
  ASSERT_EQ(c.drivetrain->gear(), 1);
  for (int outside : {-2, 7, 99}) {
    c.input->gearValue = outside;
    step(2);
    EXPECT_EQ(c.drivetrain->gear(), 1) << outside;
    EXPECT_FALSE(c.drivetrain->changingGear()) << outside;
  }
  c.input->gearValue = 2;
  step(1);
  ASSERT_TRUE(c.drivetrain->changingGear());
  c.input->gearValue = 0;  // while it changes, a new request is not taken
  step(3);
  // -1 asks for nothing. A 0 left standing could start another change once this one ends.
  c.input->gearValue = -1;
  runUntil([&] { return !c.drivetrain->changingGear(); }, 1.0f);
  EXPECT_EQ(c.drivetrain->gear(), 2);
  c.input->gearValue = 0;  // straight to the gear asked for, in one change
  // gear() keeps the old number until the change ends, so the wait measures the shift. Stopping in
  // neutral on the way would take two shift times.
  float took = runUntil([&] { return c.drivetrain->gear() == 0; }, 2.0f);
  EXPECT_NEAR(took, c.drivetrain->shiftTime, 0.05f);
  EXPECT_EQ(c.input->gear(), 0);
  // The game changes gear by asking for one more than it has, frame after frame: from reverse
  // it comes to first gear through neutral.
  c.input->gearValue = -1;
  std::vector<int> seen;
  for (int i = 0; i < 60 && c.drivetrain->gear() < 2; ++i) {
    c.input->gearValue = c.drivetrain->gear() + 1;
    step(1);
    if (seen.empty() || seen.back() != c.drivetrain->gear()) seen.push_back(c.drivetrain->gear());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(CarControllerTest, ASleepingCarWakesForItsInputs) {
  c.input->brakeValue = 1.0f;
  runFor(2.0f);
  ASSERT_TRUE(c.body->isSleeping());
  c.input->gearValue = 2;  // a change of gear completes although nothing else moves
  runFor(0.5f);
  EXPECT_EQ(c.drivetrain->gear(), 2);
  EXPECT_FALSE(c.drivetrain->changingGear());
  // The car must fall asleep again, so that the throttle below meets a sleeping body.
  runFor(2.0f);
  ASSERT_TRUE(c.body->isSleeping());
  c.input->gearValue = -1;
  c.input->brakeValue = 0.0f;
  c.input->throttleValue = 0.3f;
  runFor(1.0f);
  EXPECT_FALSE(c.body->isSleeping());
  EXPECT_GT(c.kmh(), 1.0f);
}

TEST_F(CarControllerTest, OnlyTheControllerThatServesTheSelectionDrives) {
  auto* axis = c.root->addComponent<AxisInput>();
  auto* mobile = c.root->addComponent<MobileInput>();
  struct Case { ControllerSelection selection; CarController* active; };
  // Mouse is served by the mobile controller, and Auto picks it too, although all three kinds are
  // on the car.
  for (Case k : {Case{ControllerSelection::Axis, axis}, {ControllerSelection::Mouse, mobile},
                 {ControllerSelection::Mobile, mobile}, {ControllerSelection::External, c.input},
                 {ControllerSelection::Auto, mobile}}) {
    c.dynamics->controller = k.selection;
    EXPECT_EQ(c.dynamics->activeController(), k.active) << static_cast<int>(k.selection);
  }
  c.dynamics->controller = ControllerSelection::Mobile;
  axis->calls = mobile->calls = 0;
  step(10);
  EXPECT_EQ(mobile->calls, 10);  // once a frame
  EXPECT_EQ(axis->calls, 0);
  EXPECT_TRUE(mobile->isActive());
  mobile->setEnabled(false);
  EXPECT_EQ(c.dynamics->activeController(), nullptr);  // the external one does not serve "mobile"
}

TEST_F(CarControllerTest, TheActiveControllersThrottleDrivesTheCar) {
  auto* axis = c.root->addComponent<AxisInput>();
  c.dynamics->controller = ControllerSelection::Axis;
  c.drivetrain->setGear(2);
  axis->given = 0.5f;
  // The scripted controller stays on the car with no throttle, so the motion has to come from the
  // axis one.
  c.input->throttleValue = 0.0f;
  runFor(2.0f);
  EXPECT_GT(c.kmh(), 5.0f);
  EXPECT_FLOAT_EQ(axis->throttle(), 0.5f);
}

}  // namespace
