/*
 * Pins down the numeric conventions that the rest of the engine relies on: rounding of halves,
 * wrapping of angles, the handedness and order of rotations, curve interpolation and the bounds of
 * random ranges. The tests are independent of one another and compare with values worked out by
 * hand, or with a round trip through the inverse operation.
 */
#include <gtest/gtest.h>

#include "engine/core/animation_curve.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"

namespace {

using namespace engine::core;

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mathf, RoundsHalvesToTheEvenNeighbour) {
  struct Case { float in; int out; };
  // Adding a half and truncating would turn 22.5 into 23; rounding to even gives 22, the same as
  // for 21.5.
  for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3},
                 {21.5f, 22}, {22.5f, 22}}) {
    EXPECT_EQ(mathf::roundToInt(c.in), c.out) << c.in;
  }
}

TEST(Mathf, AnglesTakeTheShorterArc) {
  // 350 - 10 is 340, which is more than half a turn, so 360 is taken off. Exactly 180 stays
  // positive, while 190 becomes -170.
  EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(mathf::deltaAngle(0, 190), -170);
  // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped back
  // to 0.
  EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(mathf::lerpAngle(0, 90, 2.0f), 90);  // t clamped
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(mathf::moveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(mathf::lerp(0.65f, 0, 0.25f), 0.4875f);
  EXPECT_FLOAT_EQ(mathf::clamp01(-1), 0);
}

TEST(Quaternion, PositiveYawTurnsForwardTowardsRight) {
  expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // Pitch of +90 looks down (+z towards -y), as a camera at 88 degrees looks at the ground.
  expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // Roll of +90 turns up towards -x.
  expectNear(Quaternion::euler(0, 0, 90) * Vector3::up(), Vector3::left());
}

TEST(Quaternion, EulerAnglesRoundTripInZxyOrder) {
  struct Case { Vector3 in; };
  for (Case c : {Case{{10, 20, 30}}, {{-30, 170, 5}}, {{45, 300, 80}}, {{0, 0, 0}}, {{89, 10, 0}}}) {
    Quaternion q = Quaternion::euler(c.in);
    Quaternion back = Quaternion::euler(q.eulerAngles());
    // q and -q are the same rotation, so the absolute dot product is compared; 1 means equal.
    EXPECT_NEAR(std::fabs(Quaternion::dot(q, back)), 1.0f, 1e-4f) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  Vector3 e = Quaternion::euler(-30, 170, 5).eulerAngles();
  // Angles are returned from 0 upwards, so a pitch of -30 comes back as 330.
  EXPECT_NEAR(e.x, 330, 1e-3);
  EXPECT_NEAR(e.y, 170, 1e-3);
  EXPECT_NEAR(e.z, 5, 1e-3);
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
  Vector3 dir = Vector3(1, 0, 1).normalized();
  Quaternion q = Quaternion::lookRotation(dir);
  expectNear(q * Vector3::forward(), dir);
  EXPECT_NEAR(q.eulerAngles().y, 45, 1e-3);
  expectNear(q * Vector3::up(), Vector3::up());
}

TEST(AnimationCurve, HermiteBetweenKeysAndClampedOutside) {
  AnimationCurve flat({{0, 0.5f, 0, 0}, {1, 0.5f, 0, 0}});
  EXPECT_FLOAT_EQ(flat.evaluate(0.3f), 0.5f);
  AnimationCurve line = AnimationCurve::linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.evaluate(1), 2);
  EXPECT_FLOAT_EQ(line.evaluate(-5), 0);
  EXPECT_FLOAT_EQ(line.evaluate(5), 4);
  AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
  // With flat tangents the curve is 3t² - 2t³: 0.5 at the middle, but 0.15625 at a quarter.
  EXPECT_LT(ease.evaluate(0.25f), 0.25f);  // slow start with flat tangents
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(3), 0);
}

TEST(Random, SeededRangesRepeatAndStayInBounds) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound is excluded for integers but allowed for floats.
    int x = a.range(0, 9999);
    EXPECT_EQ(x, b.range(0, 9999));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 9999);
    float f = a.range(0.1f, 4.0f);
    // b has to draw whatever a draws, in the same order, or the two sequences drift apart.
    b.range(0.1f, 4.0f);
    EXPECT_GE(f, 0.1f);
    EXPECT_LE(f, 4.0f);
    EXPECT_LE(a.insideUnitSphere().sqrMagnitude(), 1.0f);
    b.insideUnitSphere();
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
