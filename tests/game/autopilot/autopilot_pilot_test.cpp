// The autopilot's driving rules on their own: pure-pursuit steering forward and backing up, the
// speed wanted before a stop, and the pedals that stop the car on the mark.
#include <gtest/gtest.h>

#include <cmath>

#include "game/autopilot/autopilot_pilot.h"

namespace {

using engine::core::Vector2;
using game::autopilot::AutopilotPilot;

constexpr float kDeg = 3.14159265f / 180.0f;

AutopilotPilot pilot() {
  AutopilotPilot::Tuning t;
  t.wheelbase = 2.5f;
  t.maxSteerAngle = 40.0f;
  return AutopilotPilot(t);
}

struct SteerCase {
  const char* what;
  Vector2 target;  // the car's rear axle is at the origin, facing +z
  bool reverse;
  float expected;  // steering, -1..1
};

TEST(AutopilotPilotTest, SteersOntoTheArcThroughTheTarget) {
  // On a circle of radius 10 to the right, 3 m of arc ahead: the arc's own curvature, 1/10.
  const float r = 10.0f, a = 3.0f / r;
  const Vector2 onCircle{r - r * std::cos(a), r * std::sin(a)};
  const float circle = std::atan(2.5f / r) / (40.0f * kDeg);
  const SteerCase cases[] = {
      {"straight ahead", {0.0f, 3.0f}, false, 0.0f},
      {"on a right-hand circle", onCircle, false, circle},
      {"on a left-hand circle", {-onCircle.x, onCircle.y}, false, -circle},
      // Backing up towards a point behind and to the right, the front wheels turn right.
      {"backing up, behind on the right", {onCircle.x, -onCircle.y}, true, circle},
      {"backing up, straight behind", {0.0f, -3.0f}, true, 0.0f},
      {"sharp right, beyond full lock", {1.5f, 0.5f}, false, 1.0f},
      // A target behind a car driving forward: full lock towards its side.
      {"behind on the left, driving forward", {-1.0f, -4.0f}, false, -1.0f},
  };
  AutopilotPilot p = pilot();
  for (const SteerCase& c : cases) {
    EXPECT_NEAR(p.steer({0.0f, 0.0f}, {0.0f, 1.0f}, c.target, c.reverse), c.expected, 0.01f) << c.what;
  }
}

TEST(AutopilotPilotTest, TheSameTurnAsSeenFromAnyHeading) {
  AutopilotPilot p = pilot();
  const float local = p.steer({0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 4.0f}, false);
  // The same situation turned 90 degrees clockwise (facing +x) and moved.
  const float turned = p.steer({5.0f, 5.0f}, {1.0f, 0.0f}, {9.0f, 4.0f}, false);
  EXPECT_GT(local, 0.0f);
  EXPECT_NEAR(turned, local, 1e-4f);
}

TEST(AutopilotPilotTest, WantedSpeedFallsTowardsTheStopAndCreepsToTheMark) {
  AutopilotPilot p = pilot();
  const auto& t = p.tuning();
  EXPECT_FLOAT_EQ(p.wantedSpeed(4.0f, 50.0f), 4.0f);  // far away: the route's speed
  EXPECT_NEAR(p.wantedSpeed(4.0f, 2.0f), std::sqrt(2.0f * t.stopDecel * 2.0f), 1e-4f);
  EXPECT_FLOAT_EQ(p.wantedSpeed(4.0f, 0.05f), t.creepSpeed);  // never stalls short of the mark
  EXPECT_FLOAT_EQ(p.wantedSpeed(4.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(p.wantedSpeed(4.0f, -0.2f), 0.0f);  // past it
}

TEST(AutopilotPilotTest, PedalsHoldTheSpeedAndBrakeOnTheMark) {
  AutopilotPilot p = pilot();
  const float dt = 1.0f / 60.0f;
  AutopilotPilot::Pedals slow = p.pedals(1.0f, 3.0f, 20.0f, dt);
  EXPECT_GT(slow.throttle, 0.5f);
  EXPECT_EQ(slow.brake, 0.0f);
  AutopilotPilot::Pedals fast = p.pedals(5.0f, 2.0f, 20.0f, dt);
  EXPECT_EQ(fast.throttle, 0.0f);
  EXPECT_GT(fast.brake, 0.0f);
  // Just far enough from the mark for the brake to stop the car there: full brake.
  const float v = 1.0f, stopping = v * v / (2.0f * p.tuning().brakeDecel);
  EXPECT_EQ(p.pedals(v, 0.5f, stopping, dt).brake, 1.0f);
  EXPECT_EQ(p.pedals(v, 0.5f, stopping + 0.3f, dt).brake, 0.0f);
  EXPECT_EQ(p.pedals(0.0f, 0.0f, -0.1f, dt).brake, 1.0f);
}

}  // namespace
