/*
 * Drives a "Common" car to check its gearbox and engine: shift points, the way down to first gear,
 * forced gears, automatic reverse, neutral and a stopped engine. Each test gets a settled car
 * already in first gear near one end of a 4 km ground, which leaves room for long runs at full
 * throttle. upshifts() does those runs and leaves the throttle fully open, so a test that slows
 * the car afterwards must close it.
 */
#include <gtest/gtest.h>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using namespace engine;

class DrivetrainTest : public parking::testing::VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    ground(2000);
    c = car("Common", {0, 0.02f, -1900});
    settle(c);
    c.drivetrain->setGear(2);
  }
  // Runs at full throttle and writes down the engine speed each time the box starts a change up.
  std::vector<std::pair<int, float>> upshifts(float seconds) {
    std::vector<std::pair<int, float>> out;
    c.input->throttleValue = 1.0f;
    // Starting from the present state keeps a change already under way from counting as a new one.
    bool changing = c.drivetrain->changingGear();
    float rpm = c.drivetrain->rpm();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      step(1);
      // gear() still names the gear being left here, and rpm is the value from the frame before
      // the change began.
      if (c.drivetrain->changingGear() && !changing) out.emplace_back(c.drivetrain->gear(), rpm);
      changing = c.drivetrain->changingGear();
      rpm = c.drivetrain->rpm();
    }
    return out;
  }
  Car c;
};

TEST_F(DrivetrainTest, AnAutomaticShiftsUpAtTheShiftPoint) {
  auto shifts = upshifts(20.0f);
  ASSERT_GE(shifts.size(), 3u);
  int gear = 2;
  for (auto [from, rpm] : shifts) {
    EXPECT_EQ(from, gear++);
    EXPECT_GT(rpm, c.drivetrain->shiftUpRPM - 150.0f) << from;  // the engine speed a frame before
    EXPECT_LE(rpm, c.drivetrain->shiftUpRPM) << from;
  }
  EXPECT_LE(c.drivetrain->rpm(), c.drivetrain->maxRPM);
}

TEST_F(DrivetrainTest, ShiftPointsChangedWhileDrivingTakeEffect) {
  c.drivetrain->shiftUpRPM = 3000.0f;
  auto early = upshifts(4.0f);
  ASSERT_FALSE(early.empty());
  EXPECT_NEAR(early.front().second, 3000.0f, 150.0f);
  EXPECT_EQ(early.front().first, 2);
  c.drivetrain->shiftUpRPM = 6000.0f;  // in the next gear it now holds on longer
  auto late = upshifts(6.0f);
  ASSERT_FALSE(late.empty());
  EXPECT_NEAR(late.front().second, 6000.0f, 150.0f);
}

TEST_F(DrivetrainTest, ItShiftsDownAsTheCarSlowsAndIdlesAtRest) {
  upshifts(12.0f);
  int top = c.drivetrain->gear();
  ASSERT_GE(top, 4);
  c.input->throttleValue = 0.0f;
  c.input->brakeValue = 0.3f;
  runUntil([&] { return c.drivetrain->speed() < 0.01f; }, 20.0f);
  // Leaves time for the last change down and for the engine to fall to idle; the box rests in
  // first gear, not in neutral.
  runFor(1.0f);
  EXPECT_EQ(c.drivetrain->gear(), 2);
  EXPECT_NEAR(c.drivetrain->rpm(), c.drivetrain->minRPM, 1.0f);
  EXPECT_NEAR(c.drivetrain->torque(), 0.0f, 1e-3f);
}

TEST_F(DrivetrainTest, SettingTheGearEndsAChangeAtOnce) {
  ASSERT_TRUE(c.drivetrain->shift(3));
  EXPECT_FALSE(c.drivetrain->shift(4));  // one change at a time
  c.drivetrain->setGear(0);
  EXPECT_EQ(c.drivetrain->gear(), 0);
  EXPECT_FALSE(c.drivetrain->changingGear());
  // Long enough for the abandoned change to gear 3 to show if it were still pending.
  runFor(1.0f);
  EXPECT_EQ(c.drivetrain->gear(), 0);
  c.drivetrain->setGear(42);  // outside the table: nothing happens
  EXPECT_EQ(c.drivetrain->gear(), 0);
}

TEST_F(DrivetrainTest, WithAutomaticReverseBrakingAtStandstillBacksTheCarUp) {
  c.drivetrain->autoReverse = true;
  c.input->brakeValue = 1.0f;
  runFor(1.0f);
  EXPECT_EQ(c.drivetrain->gear(), 0);
  c.input->brakeValue = 0.5f;  // in reverse the brake pedal drives
  runFor(2.0f);
  EXPECT_LT(c.drivetrain->velo(), -1.0f);
  // The pedal is half down, yet no brake is flagged, since it now acts as the throttle.
  EXPECT_FALSE(c.input->brakeFlag());
  c.input->brakeValue = 0.0f;
  c.input->throttleValue = 1.0f;  // and the throttle brakes
  runUntil([&] { return c.drivetrain->speed() < 0.1f; }, 5.0f);
  runFor(1.0f);
  EXPECT_EQ(c.drivetrain->gear(), 2);
  EXPECT_GT(c.drivetrain->velo(), 0.1f);
}

TEST_F(DrivetrainTest, ANeutralEngineRevsFreelyAndAStoppedOneGivesNothing) {
  c.drivetrain->setGear(1);
  c.input->throttleValue = 1.0f;
  runFor(1.0f);
  EXPECT_NEAR(c.drivetrain->rpm(), c.drivetrain->maxRPM, 1.0f);
  EXPECT_LT(c.drivetrain->speed(), 0.01f);
  EXPECT_FLOAT_EQ(c.drivetrain->throttle(), 1.0f);
  c.drivetrain->stopEngine();
  // The throttle is still fully open, so it is the stopped engine that keeps the car standing in
  // first gear.
  c.drivetrain->setGear(2);
  runFor(2.0f);
  EXPECT_LT(c.drivetrain->speed(), 0.01f);
  EXPECT_FLOAT_EQ(c.drivetrain->rpm(), 0.0f);
  c.input->startEngineValue = true;
  step(2);
  EXPECT_TRUE(c.drivetrain->engineRunning());
}

}  // namespace
