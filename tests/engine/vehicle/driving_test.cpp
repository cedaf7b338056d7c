#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/mathf.h"
#include "tests/engine/physics/recorder.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using namespace engine;
using engine::core::Vector3;
using engine::vehicle::Wheel;

class DrivingTest : public parking::testing::VehicleFixture {
 protected:
  void engage(Car& c, int gear) {
    c.input->gearValue = gear;
    runUntil([&] { return c.drivetrain->gear() == gear && !c.drivetrain->changingGear(); }, 3.0f);
    c.input->gearValue = -1;
  }
  // A ramp rising `grade` (0.15 = 15 %) towards +z, its foot at z = 0, 40 m long.
  float rampAngle(float grade) { return std::atan(grade) * core::mathf::kRad2Deg; }
  void ramp(float grade) {
    float a = std::atan(grade);
    Vector3 centre{0, 20.0f * std::sin(a) - 0.5f * std::cos(a), 20.0f * std::cos(a) + 0.5f * std::sin(a)};
    box("Ramp", centre, {8, 1, 40}, core::Quaternion::euler(-rampAngle(grade), 0, 0));
  }
  Vector3 onRamp(float grade, float along) {
    float a = std::atan(grade);
    return {0, along * std::sin(a) + 0.03f, along * std::cos(a)};
  }
};

TEST_F(DrivingTest, ASmallCarTopsOutAtAPlausibleSpeedAndKeepsStraight) {
  ground(5000);
  Car c = car("Common", {0, 0.02f, -4800});
  settle(c);
  engage(c, 2);
  c.input->throttleValue = 1.0f;
  runFor(110.0f);
  EXPECT_GT(c.kmh(), 150.0f);
  EXPECT_LT(c.kmh(), 180.0f);
  EXPECT_GE(c.drivetrain->gear(), 5);
  EXPECT_LE(c.drivetrain->rpm(), c.drivetrain->maxRPM);
  EXPECT_LT(std::fabs(c.position().x), 0.5f);
}

TEST_F(DrivingTest, EveryCarStopsFromThirtyWithinAFewMetres) {
  for (const char* name : {"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt", "Traffic"}) {
    restart();
    ground(500);
    Car c = car(name);
    settle(c);
    engage(c, 2);
    c.input->throttleValue = 1.0f;
    runUntil([&] { return c.kmh() >= 30.0f; }, 20.0f);
    c.input->throttleValue = 0.0f;
    c.input->brakeValue = 1.0f;
    float from = c.position().z;
    float took = runUntil([&] { return c.kmh() < 0.01f; }, 10.0f);
    float distance = c.position().z - from;
    EXPECT_GT(distance, 2.5f) << name;
    EXPECT_LT(distance, 6.0f) << name;
    EXPECT_LT(took, 2.0f) << name;
    EXPECT_LT(std::fabs(c.position().x), 0.2f) << name;
  }
}

TEST_F(DrivingTest, ABrakedCarHoldsOnAFifteenPercentRamp) {
  ground(200);
  ramp(0.15f);
  Car c = car("Common", onRamp(0.15f, 15.0f), core::Quaternion::euler(-rampAngle(0.15f), 0, 0));
  c.input->brakeValue = 1.0f;
  runFor(3.0f);
  Vector3 held = c.position();
  runFor(20.0f);
  EXPECT_LT(Vector3::distance(c.position(), held), 0.01f);
  c.input->brakeValue = 0.0f;  // on its own it rolls back down
  runFor(3.0f);
  EXPECT_LT(c.position().z, held.z - 0.5f);
}

// On the flat, and on a car park's drainage fall (3 % along and 3 % across) held by a brake,
// awake or asleep.
TEST_F(DrivingTest, AStandingCarDoesNotCreep) {
  struct Case { float fall; int gear; float brake, handbrake; bool steering; };
  for (Case k : {Case{0.0f, 1, 0.0f, 0.0f, false}, {0.0f, 2, 0.0f, 0.0f, true}, {0.03f, 1, 0.0f, 1.0f, false},
                 {0.03f, 2, 0.3f, 0.0f, false}, {0.03f, 1, 0.0f, 1.0f, true}}) {
    restart();
    float angle = std::atan(k.fall) * core::mathf::kRad2Deg;
    core::Quaternion tilt = core::Quaternion::euler(-angle, 0, angle);
    box("Ground", tilt * Vector3{0, -0.5f, 0}, {200, 1, 200}, tilt);
    Car c = car("Common", {0, 0.03f, 0}, tilt);
    settle(c);
    engage(c, k.gear);
    c.input->brakeValue = k.brake;
    c.input->handbrakeValue = k.handbrake;
    runFor(1.0f);
    Vector3 start = c.position();
    for (int i = 0; i < 60 * 60; ++i) {
      // Turning the wheel to and fro at standstill keeps the car awake the whole time.
      if (k.steering) c.input->steerValue = std::sin(static_cast<float>(i) * 0.02f);
      step(1);
    }
    std::string what = std::to_string(k.fall) + " " + std::to_string(k.gear) + " " + std::to_string(k.steering);
    EXPECT_LT(Vector3::distance(c.position(), start), 0.01f) << what;
    EXPECT_EQ(c.body->isSleeping(), !k.steering) << what;
  }
}

// A driver who brings the car to a mark the way a player does: rolls up to it, brakes, then
// closes the last bit with taps of the throttle, each followed by the brake. The shortest tap
// moves the car a couple of centimetres, so the mark is met to within 5 cm.
TEST_F(DrivingTest, PedalTapsStopTheCarOnAMark) {
  ground(100);
  Car c = car("Common");
  settle(c);
  engage(c, 2);
  float mark = c.position().z + 4.0f;
  auto remaining = [&] { return mark - c.position().z; };
  auto stop = [&] {
    c.input->throttleValue = 0.0f;
    c.input->brakeValue = 1.0f;
    runUntil([&] { return c.drivetrain->speed() < 0.005f; }, 5.0f);
    c.input->brakeValue = 0.0f;
  };
  c.input->throttleValue = 0.3f;
  runUntil([&] { return remaining() < 1.0f; }, 20.0f);
  stop();
  int taps = 0;
  while (remaining() > 0.05f && taps < 40) {
    c.input->throttleValue = 0.25f;
    runFor(remaining() > 0.3f ? 0.3f : 0.1f);  // longer taps while far, the shortest at the end
    c.input->throttleValue = 0.0f;
    runUntil([&] { return remaining() < 0.03f || c.drivetrain->speed() < 0.005f; }, 3.0f);
    stop();
    ++taps;

  }
  EXPECT_LT(std::fabs(remaining()), 0.05f) << taps << " taps";
  EXPECT_LT(taps, 20);
}

// Kerb to kerb: the circle the outer front tyre's outer face draws at full lock, walking pace.
TEST_F(DrivingTest, FullLockTurnsInACircleLikeARealCarOfItsClass) {
  struct Case { const char* name; float metres; };
  for (Case k : {Case{"Common", 10.3f}, {"Cargo", 11.8f}, {"Strong", 12.2f}, {"Rapid", 11.0f}, {"Law", 11.4f},
                 {"Bolt", 9.8f}, {"Traffic", 10.9f}}) {
    restart();
    ground(100);
    Car c = car(k.name);
    settle(c);
    engage(c, 2);
    c.input->steerValue = 1.0f;
    c.input->throttleValue = 0.25f;
    runFor(3.0f);
    Wheel* outer = c.axles->frontAxle.leftWheel.get();
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (int i = 0; i < 60 * 30; ++i) {  // more than a lap
      c.input->throttleValue = c.kmh() > 6.0f ? 0.0f : 0.25f;
      step(1);
      Vector3 face = outer->transform().position() - c.root->transform().right() * (outer->width * 0.5f);
      lo = Vector3::min(lo, face);
      hi = Vector3::max(hi, face);
    }
    EXPECT_GT(hi.x - lo.x, k.metres - 0.3f) << k.name;
    EXPECT_LT(hi.x - lo.x, k.metres + 0.8f) << k.name;
    EXPECT_NEAR(hi.z - lo.z, hi.x - lo.x, 0.1f) << k.name;  // a circle, not a spiral
  }
}

TEST_F(DrivingTest, PositiveSteeringTurnsRightAndReverseGoesBack) {
  ground(200);
  Car c = car("Common");
  settle(c);
  engage(c, 2);
  c.input->throttleValue = 0.3f;
  c.input->steerValue = 0.5f;
  runFor(3.0f);
  EXPECT_GT(c.position().x, 0.5f);  // +x is right of a car facing +z
  float yaw = c.root->transform().eulerAngles().y;
  EXPECT_GT(yaw, 10.0f);
  EXPECT_LT(yaw, 180.0f);
  c.input->throttleValue = 0.0f;
  c.input->steerValue = 0.0f;
  c.input->brakeValue = 1.0f;
  runFor(2.0f);
  c.input->brakeValue = 0.0f;
  engage(c, 0);
  c.input->throttleValue = 0.3f;
  runFor(2.0f);
  EXPECT_LT(c.drivetrain->velo(), -0.5f);
  EXPECT_NEAR(c.drivetrain->speed(), -c.drivetrain->velo(), 1e-6f);
  EXPECT_NEAR(c.input->speed(), c.drivetrain->speed(), 1e-6f);
}

TEST_F(DrivingTest, WheelsReportContactTyreSpeedAndSlip) {
  ground(200);
  Car c = car("Common");
  settle(c);
  for (Wheel* w : c.axles->allWheels()) EXPECT_TRUE(w->onGround());
  engage(c, 2);
  c.input->throttleValue = 0.5f;
  runUntil([&] { return c.kmh() > 40.0f; }, 10.0f);
  c.input->throttleValue = 0.0f;
  runFor(0.5f);
  for (Wheel* w : c.axles->allWheels()) {
    EXPECT_NEAR(w->tyreSpeed(), c.drivetrain->speed(), 0.3f);  // rolling: the rim keeps up with the road
    EXPECT_LT(w->slipSpeed(), 0.3f);
  }
  c.input->brakeValue = 1.0f;  // locked wheels slide
  runFor(0.2f);
  EXPECT_GT(c.axles->rearAxle.leftWheel->slipSpeed(), 5.0f);
  EXPECT_NEAR(c.axles->rearAxle.leftWheel->tyreSpeed(), 0.0f, 1e-4f);
  c.root->transform().setPosition(c.position() + Vector3{0, 3, 0});
  step(3);
  for (Wheel* w : c.axles->allWheels()) EXPECT_FALSE(w->onGround());
}

// Contacts of the tyres come from colliders on the layer "Wheel", those of the body from "chassie".
TEST_F(DrivingTest, ContactsTellTheTyresFromTheBody) {
  ground(200);
  box("Kerb", {0, 0.06f, 6}, {4, 0.12f, 0.3f});
  box("Wall", {0, 1, 14}, {4, 2, 0.3f});
  Car c = car("Common");
  auto* rec = c.root->addComponent<parking::testing::ContactRecorder>();
  settle(c);
  engage(c, 2);
  c.input->throttleValue = 0.3f;
  runUntil([&] { return c.position().z > 11.0f; }, 20.0f);
  runFor(3.0f);
  int wheelLayer = core::Layers::nameToLayer("Wheel");
  int bodyLayer = core::Layers::nameToLayer("chassie");
  std::vector<std::pair<std::string, int>> firsts;  // the other party and this side's layer of each enter
  for (const auto& e : rec->entries) {
    if (e.what == "enter" && !e.collision.contacts.empty()) {
      firsts.emplace_back(e.other, e.collision.contacts[0].thisCollider->gameObject().layer());
    }
  }
  ASSERT_GE(firsts.size(), 2u);
  EXPECT_EQ(firsts.front(), std::make_pair(std::string("Kerb"), wheelLayer));  // the tyres meet the kerb first
  EXPECT_EQ(firsts.back(), std::make_pair(std::string("Wall"), bodyLayer));
  float bumper = c.position().z + 2.0f;  // half the wheelbase and the front overhang
  EXPECT_NEAR(bumper, 14.0f - 0.15f, 0.05f);
}

TEST_F(DrivingTest, TheSameInputsGiveTheSameResults) {
  auto run = [this] {
    restart();
    ground(200);
    for (int i = 0; i < 5; ++i) box("Cone", {1.5f, 0.25f, 8.0f + 1.5f * static_cast<float>(i)}, {0.3f, 0.5f, 0.3f})
                                    ->addComponent<physics::Rigidbody>()->mass = 3.0f;
    Car c = car("Common");
    settle(c);
    engage(c, 2);
    c.input->throttleValue = 0.6f;
    for (int i = 0; i < 60 * 8; ++i) {
      c.input->steerValue = std::sin(static_cast<float>(i) * 0.01f) * 0.4f;
      step(1);
    }
    Vector3 p = c.position();
    core::Quaternion q = c.root->transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, c.drivetrain->rpm()};
  };
  std::vector<float> a = run();
  std::vector<float> b = run();
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
