// The autopilot's copy of a route: legs between the stops, distances along a leg, and the extra
// pair of legs that drives out of a parking zone and in again.
#include <gtest/gtest.h>

#include <vector>

#include "game/autopilot/autopilot_path.h"

namespace {

using engine::core::Vector2;
using game::autopilot::AutopilotPath;
using Point = game::autopilot::AutopilotRoute::Point;

Point at(float x, float z, float speed, bool reverse = false, bool stop = false, int zone = 0) {
  return {{x, 0.0f, z}, speed, reverse, stop, zone};
}

// Forward 4 m along +z to a stop, back 3 m, then forward along +x into zone 2.
AutopilotPath threeLegs() {
  return AutopilotPath({at(0, 0, 0.5f), at(0, 2, 2.0f), at(0, 4, 0.0f, false, true),
                        at(0, 3, 1.0f, true), at(0, 1, 0.0f, true, true),
                        at(2, 1, 1.5f), at(5, 1, 0.0f, false, true, 2)});
}

TEST(AutopilotPathTest, CutsTheRouteIntoLegsAtItsStops) {
  AutopilotPath path = threeLegs();
  const auto& legs = path.legs();
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_EQ(legs[0].first, 0u);
  EXPECT_EQ(legs[0].last, 2u);
  EXPECT_FALSE(legs[0].reverse);
  EXPECT_EQ(legs[0].zone, 0);
  EXPECT_EQ(legs[1].first, 2u);  // a leg begins at the stop before it
  EXPECT_TRUE(legs[1].reverse);
  EXPECT_FALSE(legs[2].reverse);
  EXPECT_EQ(legs[2].zone, 2);
  EXPECT_FLOAT_EQ(path.lengthOf(legs[0]), 4.0f);
  EXPECT_FLOAT_EQ(path.lengthOf(legs[2]), 5.0f);
}

TEST(AutopilotPathTest, DistancesAlongALegAndBeyondItsEnds) {
  AutopilotPath path = threeLegs();
  const auto& leg = path.legs()[2];  // (0,1) -> (2,1) -> (5,1)
  EXPECT_NEAR(path.pointAt(leg, 3.0f).x, 3.0f, 1e-5f);
  EXPECT_NEAR(path.pointAt(leg, 7.0f).x, 7.0f, 1e-5f);   // past the end, on along +x
  EXPECT_NEAR(path.pointAt(leg, -1.0f).x, -1.0f, 1e-5f); // before the start
  EXPECT_NEAR(path.speedAt(leg, 1.0f), 0.75f, 1e-5f);    // halfway from 0 (the stop) to 1.5
  EXPECT_NEAR(path.speedAt(leg, 3.5f), 0.75f, 1e-5f);    // halfway from 1.5 to 0
  EXPECT_NEAR(path.endDirection(leg).x, 1.0f, 1e-5f);
  // The car 0.4 m beside the leg, 3.2 m along it.
  EXPECT_NEAR(path.project(leg, {3.2f, 1.4f}, 0.0f, 6.0f), 3.2f, 1e-4f);
  // The search keeps to its window: from 4 m on, a place at 1 m is not reached.
  EXPECT_NEAR(path.project(leg, {1.0f, 1.0f}, 4.0f, 2.0f), 4.0f, 1e-4f);
}

TEST(AutopilotPathTest, ARetryDrivesOutAlongTheZoneAxisAndBackToTheSameMark) {
  AutopilotPath path = threeLegs();
  path.addRetry(2, 3.0f, 0.8f);
  const auto& legs = path.legs();
  ASSERT_EQ(legs.size(), 5u);
  const auto& out = legs[3];
  const auto& in = legs[4];
  EXPECT_TRUE(out.reverse);  // backs out of a zone entered forward
  EXPECT_EQ(out.zone, 0);
  EXPECT_NEAR(path.endOf(out).x, 2.0f, 1e-5f);  // 3 m back from (5, 1)
  EXPECT_NEAR(path.lengthOf(out), 3.0f, 1e-4f);
  EXPECT_FALSE(in.reverse);
  EXPECT_EQ(in.zone, 2);
  EXPECT_NEAR(path.endOf(in).x, 5.0f, 1e-5f);
  EXPECT_NEAR(path.endDirection(in).x, 1.0f, 1e-5f);
  EXPECT_NEAR(path.speedAt(in, 1.0f), 0.8f, 1e-5f);
}

}  // namespace
