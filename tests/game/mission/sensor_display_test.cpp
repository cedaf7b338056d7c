// The parking sensors in the generated car park with the real car: the distance to the wall ahead
// from the bumper's rays, beeps that quicken as the wall comes closer, the hint of the end that
// is out in the current box, and the player's switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/data/io.h"
#include "game/mission/sensor_display.h"
#include "game/mission/parking_zone_controller.h"
#include "game/vehicle/parking_sensors.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using game::data::IO;
using game::mission::SensorDisplay;
using game::mission::ZoneFit;
using game::vehicle::ParkingSensors;

class SensorDisplayTest : public parking::testing::MissionFixture {
 protected:
  void enter(int mission) {
    select(1, 0, mission, 1);
    loadCarpark();
    runCountdown();
    display_ = GameObject::find("HUD/SensorDisplay")->getComponent<SensorDisplay>();
    ASSERT_NE(display_, nullptr);
  }
  // Puts the car facing the lower deck's south wall (its face at z = -18) with its front bumper
  // `gap` metres from it.
  void facingTheWall(float gap) {
    placeCar({0.0f, 0.0f, -12.0f}, 180.0f);
    step();
    GameObject* body = GameObject::find("Player/Car/Body");
    ASSERT_NE(body, nullptr);
    const auto* box = body->getComponent<engine::physics::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vector3 bumper = body->transform().transformPoint(box->center() + Vector3{0, 0, box->size().z * 0.5f});
    placeCar({0.0f, 0.0f, -12.0f - (bumper.z - (-18.0f + gap))}, 180.0f);
    runFor(0.3f);
  }

  SensorDisplay* display_ = nullptr;
};

TEST_F(SensorDisplayTest, TheFrontReadingAndTheBeepsFollowTheDistanceToTheWall) {
  enter(1);
  struct Case { float gap; bool beeping; };
  for (Case c : {Case{2.2f, false}, {1.2f, true}, {0.6f, true}, {0.25f, true}}) {
    facingTheWall(c.gap);
    ASSERT_TRUE(display_->reading().front) << c.gap;
    EXPECT_NEAR(*display_->reading().front, c.gap, 0.05f);
    EXPECT_TRUE(display_->frontText()->enabled());
    EXPECT_EQ(display_->frontText()->text, "Front  " + SensorDisplay::metres(*display_->reading().front, 1));
    EXPECT_FALSE(display_->reading().rear) << "nothing behind within reach";
    EXPECT_FALSE(display_->rearText()->enabled());
    const int before = display_->beeps();
    runFor(2.0f);
    const int beeps = display_->beeps() - before;
    auto interval = ParkingSensors::beepInterval(*display_->reading().front);
    EXPECT_EQ(interval.has_value(), c.beeping) << c.gap;
    if (!c.beeping) {
      EXPECT_EQ(beeps, 0) << c.gap;
    } else if (*interval > 0.0f) {
      EXPECT_NEAR(beeps, 2.0f / *interval, 1.5f) << c.gap;
    } else {
      EXPECT_GE(beeps, 2.0f / 0.2f - 1.0f) << "one beep after the other, " << c.gap;
    }
  }
  // Switched off, the display and the beeps go.
  IO::Settings::setParkingSensors(0);
  const int before = display_->beeps();
  runFor(1.0f);
  EXPECT_FALSE(display_->frontText()->enabled());
  EXPECT_EQ(display_->beeps(), before);
}

// Switched off in the options before the mission: a wall at the bumper neither shows nor beeps.
TEST_F(SensorDisplayTest, StoredOffTheMissionGivesNoReadingAndNoBeeps) {
  IO::Settings::setParkingSensors(0);
  enter(1);
  facingTheWall(0.6f);
  runFor(2.0f);
  EXPECT_FALSE(display_->reading().front);
  EXPECT_FALSE(display_->frontText()->enabled());
  EXPECT_FALSE(display_->rearText()->enabled());
  EXPECT_EQ(display_->beeps(), 0);
}

TEST_F(SensorDisplayTest, InTheCurrentBoxTheHintSaysWhichEndIsOutAndByHowMuch) {
  enter(1);
  ASSERT_TRUE(level().activeZone);
  auto* box = level().activeZone->getComponent<game::mission::ParkingZoneController>();
  ASSERT_NE(box, nullptr) << "the first zone of mission 1 is a parking box";
  step();
  ASSERT_TRUE(box->test_front && box->test_rear);
  // The box's own axis, from its rear mark to its front mark.
  const Vector3 markFront = box->test_front->position(), markRear = box->test_rear->position();
  Vector3 along = markFront - markRear;
  along.y = 0.0f;
  along = along.normalized();
  const Vector3 centre = (markFront + markRear) * 0.5f;
  const float yaw = std::atan2(along.x, along.z) * 180.0f / 3.14159265f;
  struct Case { float shift; ZoneFit::End end; const char* text; };
  for (Case c : {Case{0.8f, ZoneFit::End::Front, "Front out  0.80 m"}, {-1.0f, ZoneFit::End::Rear, "Rear out  1.00 m"}}) {
    placeCar({centre.x + along.x * c.shift, 0.0f, centre.z + along.z * c.shift}, yaw);
    runFor(0.3f);
    EXPECT_EQ(display_->fit().end, c.end) << c.shift;
    EXPECT_NEAR(display_->fit().by, std::fabs(c.shift), 0.1f) << c.shift;
    EXPECT_TRUE(display_->hintText()->enabled());
    EXPECT_EQ(display_->hintText()->text, SensorDisplay::metres(display_->fit().by, 2).insert(0, c.end == ZoneFit::End::Front ? "Front out  " : "Rear out  "));
  }
  placeCar({centre.x, 0.0f, centre.z}, yaw);
  runFor(0.3f);
  EXPECT_EQ(display_->fit().end, ZoneFit::End::None);
  EXPECT_FALSE(display_->hintText()->enabled());
}

// Seconds between beeps by distance: none far off, quicker closer, a steady tone at the bumper.
TEST(ParkingSensors, BeepIntervalByDistance) {
  struct Case { float d; float interval; };  // -1: no beep
  for (Case c : {Case{3.0f, -1}, {1.5f, -1}, {1.49f, 0.6948f}, {1.2f, 0.545f}, {0.9f, 0.39f}, {0.6f, 0.235f},
                 {0.31f, 0.0852f}, {0.3f, 0.0f}, {0.0f, 0.0f}}) {
    auto interval = ParkingSensors::beepInterval(c.d);
    if (c.interval < 0.0f) {
      EXPECT_FALSE(interval) << c.d;
    } else {
      ASSERT_TRUE(interval) << c.d;
      EXPECT_NEAR(*interval, c.interval, 1e-3f) << c.d;
    }
  }
}

// Which end of a car is out of a box 5 m long along +z (marks at z 2.5 and -2.5), within 0.3 m.
TEST(ZoneFit, TheEndThatIsOutAndByHowMuch) {
  struct Case { Vector3 shift; float yaw; ZoneFit::End end; float by; };
  const Vector3 front{0, 0, 2.5f}, rear{0, 0, -2.5f};
  for (Case c : {Case{{0, 0, 0}, 0, ZoneFit::End::None, 0}, {{0.1f, 0, 0.15f}, 0, ZoneFit::End::None, 0},
                 {{0, 0, 0.7f}, 0, ZoneFit::End::Front, 0.7f}, {{0, 0, -0.45f}, 0, ZoneFit::End::Rear, 0.45f},
                 {{0.5f, 0, 0}, 0, ZoneFit::End::Front, 0.5f}, {{0, 0, 0}, 10, ZoneFit::End::Front, 0.4358f}}) {
    const float s = std::sin(c.yaw * 3.14159265f / 180.0f), k = std::cos(c.yaw * 3.14159265f / 180.0f);
    const Vector3 carFront = c.shift + Vector3{2.5f * s, 0, 2.5f * k};
    const Vector3 carRear = c.shift - Vector3{2.5f * s, 0, 2.5f * k};
    ZoneFit fit = ZoneFit::of(front, rear, carFront, carRear, 0.3f);
    EXPECT_EQ(fit.end, c.end) << c.shift.x << "," << c.shift.z << " yaw " << c.yaw;
    EXPECT_NEAR(fit.by, c.by, 1e-3f);
  }
}

}  // namespace
