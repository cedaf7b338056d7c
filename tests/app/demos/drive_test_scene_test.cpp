/*
 * Plays the scripted drive of the "drive_test" scene step by step while its standard output is
 * captured. The loop samples phase, speed and position as the drive goes; afterwards the samples
 * are checked against the expected course, and the captured report is parsed line by line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/demos/demo_scenes.h"
#include "app/demos/drive_test_driver.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using namespace engine;
using parking::app::demos::DriveTestDriver;

class DriveTestSceneTest : public parking::testing::VehicleFixture {};

TEST_F(DriveTestSceneTest, TheScriptedDriveRunsAndIsReportedEveryHalfSecond) {
  parking::app::demos::registerDemoScenes();
  ASSERT_TRUE(scene::SceneManager::loadSceneNow("drive_test"));
  auto* driver = world().findObjectOfType<DriveTestDriver>();
  ASSERT_TRUE(driver);
  for (const char* name : {"Ground", "Ramp", "Cones", "Wall", "Car"}) EXPECT_TRUE(core::GameObject::find(name)) << name;

  ::testing::internal::CaptureStdout();
  std::vector<DriveTestDriver::Phase> phases{driver->phase()};
  float holdStartZ = 0.0f, holdEndZ = 0.0f, heldFor = 0.0f, maxKmh = 0.0f;
  bool reversed = false;
  // The limit of 4500 steps, 75 seconds at 60 a second, ends the loop even if the drive never
  // reaches Done.
  for (int i = 0; i < 60 * 75 && driver->phase() != DriveTestDriver::Phase::Done; ++i) {
    step(1);
    if (driver->phase() != phases.back()) phases.push_back(driver->phase());
    maxKmh = std::max(maxKmh, driver->speed() * 3.6f);
    reversed |= driver->drivetrain()->velo() < -0.5f;
    if (driver->phase() == DriveTestDriver::Phase::Hold) {
      heldFor += 1.0f / 60.0f;
      // Overwritten until 1.5 seconds of holding have passed, so the start position is taken after
      // the car has had time to settle.
      if (heldFor < 1.5f) holdStartZ = driver->transform().position().z;
    }
    // Zero stands for "not taken yet", so just the first RollBack step is recorded.
    if (driver->phase() == DriveTestDriver::Phase::RollBack && holdEndZ == 0.0f) holdEndZ = driver->transform().position().z;
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  // Braked on the slope, it stops and then stays put.
  EXPECT_GT(heldFor, 3.9f);
  EXPECT_NEAR(holdEndZ, holdStartZ, 0.01f);
  EXPECT_GT(holdStartZ, 30.0f);  // on the ramp
  EXPECT_EQ(driver->phase(), DriveTestDriver::Phase::Done);
  // The starting phase is counted too: nine entries mean eight changes.
  EXPECT_EQ(phases.size(), 9u);
  EXPECT_GE(maxKmh, 30.0f);
  EXPECT_LT(maxKmh, 36.0f);
  EXPECT_TRUE(reversed);

  std::istringstream lines(out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    double t = 0.0, speed = 0.0;
    int gear = 0, rpm = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "t=%lf speed=%lf km/h gear=%d rpm=%d", &t, &speed, &gear, &rpm), 4) << line;
    char again[96];
    std::snprintf(again, sizeof again, "t=%.2f speed=%.1f km/h gear=%d rpm=%d", t, speed, gear, rpm);
    // sscanf ignores trailing text, so the line is printed again from its parsed values and
    // compared whole.
    EXPECT_EQ(line, again);  // nothing more, nothing less
    ++count;
    // count is already raised here: the first line must say 0.5, the third 1.5.
    EXPECT_NEAR(t, 0.5 * count, 1e-6) << line;
  }
  EXPECT_GT(count, 60);
}

}  // namespace
