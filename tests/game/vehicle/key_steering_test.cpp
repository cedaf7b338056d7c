#include "game/vehicle/key_steering.h"

#include <gtest/gtest.h>

namespace {

using game::vehicle::KeySteering;

constexpr float kFrame = 1.0f / 60.0f;

// Holds the key (axis 1) for `seconds` at a steady speed; the steering reached.
float hold(KeySteering& s, float kmh, float seconds, float axis = 1.0f) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) s.update(axis, kmh, kFrame);
  return s.value();
}

// How far a held key turns the wheel, by speed: at a standstill it is at full lock in a third of
// a second, at 30 km/h a tap is a small correction and the lock is narrower.
TEST(KeySteering, RateAndLockFollowTheSpeed) {
  struct Case { float kmh; float after; float reached; };
  for (Case c : {Case{0.0f, 0.1f, 0.3f}, {0.0f, 0.34f, 1.0f}, {0.0f, 2.0f, 1.0f}, {8.0f, 0.2f, 0.6f},
                 {30.0f, 0.1f, 0.1289f}, {30.0f, 0.34f, 0.4296f}, {30.0f, 2.0f, 0.5519f}, {60.0f, 0.2f, 0.18f},
                 {60.0f, 2.0f, 0.45f}}) {
    KeySteering s;
    EXPECT_NEAR(hold(s, c.kmh, c.after), c.reached, 2e-3f) << c.kmh << " km/h after " << c.after << " s";
  }
  EXPECT_FLOAT_EQ(KeySteering::lock(0.0f), 1.0f);
  EXPECT_NEAR(KeySteering::lock(30.0f), 0.5519f, 1e-3f);
  EXPECT_NEAR(KeySteering::rate(30.0f), 1.2889f, 1e-3f);
}

TEST(KeySteering, LettingGoReturnsSmoothlyAndTheOtherKeyCrossesOver) {
  KeySteering s;
  hold(s, 0.0f, 1.0f);
  const float afterOneFrame = s.update(0.0f, 0.0f, kFrame);
  EXPECT_NEAR(afterOneFrame, 1.0f - KeySteering::kReturnRate * kFrame, 1e-5f) << "no jump back to the middle";
  EXPECT_NEAR(hold(s, 0.0f, 0.2f, 0.0f), 1.0f - KeySteering::kReturnRate * (0.2f + kFrame), 1e-3f);
  EXPECT_FLOAT_EQ(hold(s, 0.0f, 0.5f, 0.0f), 0.0f);
  hold(s, 0.0f, 1.0f);
  EXPECT_LT(hold(s, 0.0f, 0.5f, -1.0f), 0.0f);
  // Speeding up with the key held narrows the lock at the return rate.
  hold(s, 0.0f, 1.0f);
  EXPECT_NEAR(hold(s, 60.0f, 1.0f), KeySteering::kTownLock, 1e-5f);
}

}  // namespace
