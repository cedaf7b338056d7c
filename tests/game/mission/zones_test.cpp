// Parking zones and drive-through gates on a track: tolerances, hold time, direction, colours,
// clearing, sector timing and removal.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"
#include "game/mission/drive_thru_zone.h"
#include "game/mission/navi_guide.h"
#include "game/mission/parking_zone_controller.h"
#include "game/ui/hud_element.h"
#include "mission_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector3;
using game::mission::DriveThruZone;
using game::mission::GuideStateCollection;
using game::mission::ParkingZoneController;
using game::mission::ZoneID;
using parking::testing::LevelSpec;
using parking::testing::ZoneSpec;
using Kind = ZoneID::ConnectingType;
using States = ParkingZoneController::States;

class ZonesTest : public parking::testing::MissionFixture {
 protected:
  void start(std::vector<ZoneSpec> zones, int difficulty = 1) {
    select(1, 0, 1, difficulty);
    LevelSpec spec;
    spec.zones = std::move(zones);
    loadLevel("Carpark_Common", spec);
    runCountdown();
  }
  ParkingZoneController* parking(int id) {
    GameObject* z = zone(id);
    return z ? z->getComponent<ParkingZoneController>() : nullptr;
  }
  DriveThruZone* gate(int id) {
    GameObject* z = zone(id);
    return z ? z->getComponent<DriveThruZone>() : nullptr;
  }
  Color tint(const std::string& name) {
    auto* renderer = GameObject::find(name)->getComponent<engine::render::MeshRenderer>();
    return renderer->material()->getColor("_TintColor");
  }
  int current() { return level().currentZoneID; }
};

constexpr Vector3 kBox{0, 0, 20};

TEST_F(ZonesTest, ParkingToleranceFollowsTheDifficulty) {
  struct Case {
    int difficulty;
    float offset;
    bool clears;
  };
  const Case cases[] = {{0, 0.45f, true}, {1, 0.45f, false}, {1, 0.35f, true}, {2, 0.35f, false}, {2, 0.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", offset " + std::to_string(c.offset));
    start({ZoneSpec{Kind::Parking, kBox}}, c.difficulty);
    placeCar(kBox + Vector3{c.offset, 0, 0});
    runFor(2.9f);
    EXPECT_EQ(current(), 1);
    runFor(0.3f);
    EXPECT_EQ(current(), c.clears ? 2 : 1);
  }
}

TEST_F(ZonesTest, ParkingStatesFollowTheCar) {
  start({ZoneSpec{Kind::Parking, kBox}});
  ParkingZoneController& p = *parking(1);
  auto& guide = *level().nguide;
  EXPECT_TRUE(p.pointsIdentified);
  EXPECT_FLOAT_EQ(p.precision, 0.38f);
  EXPECT_EQ(p.state, States::Active);
  placeCar(kBox + Vector3{0, 0, -8});
  step(2);
  EXPECT_EQ(p.state, States::Active);
  EXPECT_EQ(guide.state, GuideStateCollection::Invisible);
  placeCar(kBox + Vector3{0.6f, 0, 0});
  step(2);
  EXPECT_EQ(p.state, States::Match);
  EXPECT_EQ(tint("Zone1"), p.matchColor);
  EXPECT_EQ(guide.state, GuideStateCollection::Match);
  placeCar(kBox);
  step(3);
  EXPECT_EQ(p.state, States::Wait);
  EXPECT_EQ(tint("Zone1"), p.waitColor);
  EXPECT_EQ(guide.state, GuideStateCollection::Wait);
}

TEST_F(ZonesTest, HoldTimeRestartsWhenTheCarLeavesTheToleranceForOneFrame) {
  start({ZoneSpec{Kind::Parking, kBox}});
  placeCar(kBox + Vector3{0.375f, 0, 0});
  runFor(2.9f);
  EXPECT_NEAR(parking(1)->timeToClear, 2.9f, 0.05f);
  placeCar(kBox + Vector3{0.385f, 0, 0});
  step();
  EXPECT_EQ(parking(1)->state, States::Match);
  EXPECT_FLOAT_EQ(parking(1)->timeToClear, 0.0f);
  placeCar(kBox + Vector3{0.375f, 0, 0});
  runFor(2.9f);
  EXPECT_EQ(current(), 1);
  runFor(0.3f);
  EXPECT_EQ(current(), 2);
}

TEST_F(ZonesTest, HoldTimeStandsStillWhileTheGameIsPaused) {
  start({ZoneSpec{Kind::Parking, kBox}});
  placeCar(kBox);
  runFor(1.0f);
  engine::core::Time::setTimeScale(0.0f);
  runFor(5.0f);
  EXPECT_EQ(current(), 1);
  EXPECT_LT(parking(1)->timeToClear, 1.1f);
}

TEST_F(ZonesTest, BackwardsInTheBoxIsAWrongTurnThatNeverClears) {
  start({ZoneSpec{Kind::Parking, kBox}});
  placeCar(kBox, 180.0f);
  runFor(1.0f);
  ParkingZoneController& p = *parking(1);
  EXPECT_EQ(p.state, States::WrongTurn);
  EXPECT_TRUE(p.wrongTurn);
  EXPECT_EQ(tint("Zone1"), p.worngTurnColor);
  EXPECT_EQ(level().nguide->state, GuideStateCollection::uTurn);
  runFor(4.0f);
  EXPECT_EQ(p.state, States::WrongTurn);
  EXPECT_EQ(current(), 1);
  // Further off, the wrong way still shows; facing right again, it is the active zone.
  placeCar(kBox + Vector3{0, 0, -8}, 180.0f);
  step(2);
  EXPECT_EQ(p.state, States::WrongTurn);
  placeCar(kBox + Vector3{0, 0, -8});
  step(2);
  EXPECT_EQ(p.state, States::Active);
}

TEST_F(ZonesTest, WrongTurnStartsBeyondOneHundredAndTenDegrees) {
  start({ZoneSpec{Kind::Parking, kBox, 0.0f}});
  for (auto [yaw, wrong] : {std::pair{110.0f, false}, std::pair{-110.0f, false}, std::pair{111.0f, true},
                            std::pair{-111.0f, true}}) {
    SCOPED_TRACE(yaw);
    placeCar(kBox + Vector3{0, 0, -8}, yaw);
    step(2);
    EXPECT_EQ(parking(1)->wrongTurn, wrong);
    EXPECT_EQ(parking(1)->state, wrong ? States::WrongTurn : States::Active);
  }
}

TEST_F(ZonesTest, ZonesAfterTheCurrentShowNextAndInactiveColours) {
  start({ZoneSpec{Kind::Parking, kBox}, ZoneSpec{Kind::Parking, {0, 0, 40}}, ZoneSpec{Kind::DriveThru, {0, 0, 60}},
         ZoneSpec{Kind::DriveThru, {0, 0, 80}}});
  EXPECT_EQ(parking(2)->state, States::Next);
  EXPECT_EQ(tint("Zone2"), parking(2)->nextColor);
  EXPECT_EQ(gate(3)->state, DriveThruZone::States::Inactive);
  EXPECT_EQ(tint("Zone3"), gate(3)->inactiveColor);
  // Driving over later zones out of order clears nothing.
  placeCar({0, 0, 60});
  runFor(4.0f);
  placeCar({0, 0, 40});
  runFor(4.0f);
  EXPECT_EQ(current(), 1);
  ASSERT_NE(gate(3), nullptr);
  placeCar(kBox);
  runFor(3.2f);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(tint("Zone1"), Color(0.459f, 0.702f, 0.337f, 0.0f));
  EXPECT_EQ(zone(1), nullptr);
  EXPECT_NE(GameObject::find("Zone1"), nullptr);
  step();
  EXPECT_EQ(gate(3)->state, DriveThruZone::States::Next);
  EXPECT_EQ(tint("Zone3"), gate(3)->nextColor);
  EXPECT_EQ(gate(4)->state, DriveThruZone::States::Inactive);
}

TEST_F(ZonesTest, ClearingTheLastZoneWinsTheMission) {
  start({ZoneSpec{Kind::Parking, kBox}});
  placeCar(kBox);
  runFor(3.1f);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(level().zonesToComplete, 0);
  EXPECT_TRUE(level().levelHasFinished);
  EXPECT_EQ(reports("Success"), 1);
  EXPECT_EQ(level().outHUD.SectorTime->textNode()->text, "Sector cleared");
}

TEST_F(ZonesTest, SectorStartOnHardUsesTheHardSectorTime) {
  select(1, 0, 1, 2);
  LevelSpec spec;
  spec.zones = {ZoneSpec{Kind::Parking, kBox, 0, ZoneID::SectionTimeType::Start}, ZoneSpec{Kind::Parking, {0, 0, 40}}};
  loadLevel("Carpark_Common", spec);
  step();
  ZoneID* first = zone(1)->getComponent<ZoneID>();
  first->GivenSectiontimeEasy = 30.0f;
  first->GivenSectiontimeNormal = 20.0f;
  first->GivenSectiontimeHard = 7.0f;
  first->start();
  runCountdown();
  placeCar(kBox);
  runFor(3.1f);
  EXPECT_TRUE(level().sectorTimer.enabled);
  EXPECT_FLOAT_EQ(level().sectorTimer.total, 7.0f);
  EXPECT_NEAR(level().sectorTimer.offset, engine::core::Time::timeSinceLevelLoad(), 0.2f);
}

TEST_F(ZonesTest, GateRangeFollowsTheDifficulty) {
  struct Case {
    int difficulty;
    float passBy;
    bool clears;
  };
  const Case cases[] = {{0, 2.0f, true}, {2, 2.0f, false}, {2, 1.15f, true}, {1, 1.65f, true}, {1, 1.75f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", " + std::to_string(c.passBy) + " m");
    start({ZoneSpec{Kind::DriveThru, kBox}, ZoneSpec{Kind::DriveThru, {0, 0, 40}}}, c.difficulty);
    placeCar(kBox + Vector3{c.passBy, 3.0f, 0});
    step(3);
    EXPECT_EQ(current(), c.clears ? 2 : 1);
  }
}

TEST_F(ZonesTest, ZeroRangeIsRaisedToFiveCentimetres) {
  start({ZoneSpec{Kind::DriveThru, kBox}});
  DriveThruZone& g = *gate(1);
  g.RangeNormal = 0.0f;
  g.start();
  EXPECT_FLOAT_EQ(g.Range, 0.05f);
  g.RangeNormal = 50.0f;
  g.start();
  EXPECT_FLOAT_EQ(g.Range, 10.0f);
}

TEST_F(ZonesTest, ClearedGateFadesAndIsRemoved) {
  start({ZoneSpec{Kind::DriveThru, kBox}, ZoneSpec{Kind::DriveThru, {0, 0, 40}}});
  placeCar(kBox);
  step(2);
  EXPECT_EQ(gate(1)->state, DriveThruZone::States::Clear);
  runFor(0.3f);
  EXPECT_EQ(tint("Zone1"), Color(0.5f, 0.5f, 0.5f, 0.0f));
  runFor(2.9f);
  EXPECT_NE(GameObject::find("Zone1"), nullptr);
  runFor(0.5f);
  EXPECT_EQ(GameObject::find("Zone1"), nullptr);
  EXPECT_EQ(current(), 2);
}

TEST_F(ZonesTest, GateThatMayStopTheSectorEndsItWithoutBeingASectorEnd) {
  start({ZoneSpec{Kind::DriveThru, {0, 0, 10}, 0, ZoneID::SectionTimeType::Start, 30.0f},
         ZoneSpec{Kind::DriveThru, {0, 0, 20}, 0, ZoneID::SectionTimeType::None, 10.0f, true},
         ZoneSpec{Kind::DriveThru, {0, 0, 30}}});
  placeCar({0, 0, 10});
  step(3);
  EXPECT_TRUE(level().sectorTimer.enabled);
  placeCar({0, 0, 20});
  step(3);
  EXPECT_FALSE(level().sectorTimer.enabled);
  EXPECT_EQ(countObjects("gui_timer_passed(Clone)"), 1);
  EXPECT_EQ(level().outHUD.SectorTime->textNode()->text, "Sector cleared");
}

TEST_F(ZonesTest, ZoneIdentityPassesTheDistanceOnOnlyWhileActive) {
  start({ZoneSpec{Kind::Parking, kBox}, ZoneSpec{Kind::Parking, {0, 0, 40}}});
  placeCar({0, 0, 10});
  step(2);
  EXPECT_NEAR(parking(1)->distance, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(parking(2)->distance, 10000.0f);
  EXPECT_FALSE(zone(2)->getComponent<ZoneID>()->active);
}

}  // namespace
