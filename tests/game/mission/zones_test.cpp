// Parking zones and drive-through gates on the tracks of the generated scene "Carpark_Common",
// with the real car: tolerances, hold time, direction, colours, clearing, sector timing and
// removal. Each rule is tried on the track whose layout has it: mission 1 a single bay, mission 4
// a gate before a bay, mission 7 two bays, mission 8 a sector from its first gate to its bay,
// mission 14 gates and bays in turn.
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
using States = ParkingZoneController::States;

class ZonesTest : public parking::testing::MissionFixture {
 protected:
  void start(int mission, int difficulty = 1) {
    select(1, 0, mission, difficulty);
    loadCarpark();
    runCountdown();
  }
  // A place by a zone: `across` metres to its right, `back` metres behind it.
  Vector3 by(int id, float across, float back = 0.0f) {
    GameObject* z = zone(id);
    EXPECT_NE(z, nullptr) << "zone " << id;
    if (!z) return {};
    const auto& t = z->transform();
    return t.position() + t.right() * across - t.forward() * back;
  }
  // The car's yaw that faces the way of a zone, turned by `turn` degrees.
  float facing(int id, float turn = 0.0f) { return zone(id)->transform().eulerAngles().y + turn; }
  // Puts the car by a zone, facing its way (turned by `turn`).
  void placeBy(int id, float across = 0.0f, float back = 0.0f, float turn = 0.0f) {
    placeCar(by(id, across, back), facing(id, turn));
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

TEST_F(ZonesTest, ParkingToleranceFollowsTheDifficulty) {
  struct Case {
    int difficulty;
    float offset;
    bool clears;
  };
  const Case cases[] = {{0, 0.45f, true}, {1, 0.45f, false}, {1, 0.35f, true}, {2, 0.35f, false}, {2, 0.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", offset " + std::to_string(c.offset));
    start(1, c.difficulty);
    placeBy(1, c.offset);
    runFor(2.9f);
    EXPECT_EQ(current(), 1);
    runFor(0.3f);
    EXPECT_EQ(current(), c.clears ? 2 : 1);
  }
}

TEST_F(ZonesTest, ParkingStatesFollowTheCar) {
  start(1);
  ParkingZoneController& p = *parking(1);
  auto& guide = *level().nguide;
  EXPECT_TRUE(p.pointsIdentified);
  EXPECT_FLOAT_EQ(p.precision, 0.38f);
  EXPECT_EQ(p.state, States::Active);
  placeBy(1, 0.0f, 8.0f);
  step(2);
  EXPECT_EQ(p.state, States::Active);
  EXPECT_EQ(guide.state, GuideStateCollection::Invisible);
  placeBy(1, 0.6f);
  step(2);
  EXPECT_EQ(p.state, States::Match);
  EXPECT_EQ(tint("Zone_1"), p.matchColor);
  EXPECT_EQ(guide.state, GuideStateCollection::Match);
  placeBy(1);
  step(3);
  EXPECT_EQ(p.state, States::Wait);
  EXPECT_EQ(tint("Zone_1"), p.waitColor);
  EXPECT_EQ(guide.state, GuideStateCollection::Wait);
}

TEST_F(ZonesTest, HoldTimeRestartsWhenTheCarLeavesTheToleranceForOneFrame) {
  start(1);
  placeBy(1, 0.375f);
  runFor(2.9f);
  EXPECT_NEAR(parking(1)->timeToClear, 2.9f, 0.05f);
  placeBy(1, 0.385f);
  step();
  EXPECT_EQ(parking(1)->state, States::Match);
  EXPECT_FLOAT_EQ(parking(1)->timeToClear, 0.0f);
  placeBy(1, 0.375f);
  runFor(2.9f);
  EXPECT_EQ(current(), 1);
  runFor(0.3f);
  EXPECT_EQ(current(), 2);
}

TEST_F(ZonesTest, HoldTimeStandsStillWhileTheGameIsPaused) {
  start(1);
  placeBy(1);
  runFor(1.0f);
  engine::core::Time::setTimeScale(0.0f);
  runFor(5.0f);
  EXPECT_EQ(current(), 1);
  EXPECT_LT(parking(1)->timeToClear, 1.1f);
}

TEST_F(ZonesTest, BackwardsInTheBoxIsAWrongTurnThatNeverClears) {
  start(1);
  runFor(4.5f);  // past the guide's lead-in arrow
  placeBy(1, 0.0f, 0.0f, 180.0f);
  runFor(1.0f);
  ParkingZoneController& p = *parking(1);
  EXPECT_EQ(p.state, States::WrongTurn);
  EXPECT_TRUE(p.wrongTurn);
  EXPECT_EQ(tint("Zone_1"), p.worngTurnColor);
  EXPECT_EQ(level().nguide->state, GuideStateCollection::uTurn);
  runFor(4.0f);
  EXPECT_EQ(p.state, States::WrongTurn);
  EXPECT_EQ(current(), 1);
  // Further off, the wrong way still shows; facing right again, it is the active zone.
  placeBy(1, 0.0f, 8.0f, 180.0f);
  step(2);
  EXPECT_EQ(p.state, States::WrongTurn);
  placeBy(1, 0.0f, 8.0f);
  step(2);
  EXPECT_EQ(p.state, States::Active);
}

TEST_F(ZonesTest, WrongTurnStartsBeyondOneHundredAndTenDegrees) {
  start(1);
  for (auto [yaw, wrong] : {std::pair{110.0f, false}, std::pair{-110.0f, false}, std::pair{111.0f, true},
                            std::pair{-111.0f, true}}) {
    SCOPED_TRACE(yaw);
    placeBy(1, 0.0f, 8.0f, yaw);
    step(2);
    EXPECT_EQ(parking(1)->wrongTurn, wrong);
    EXPECT_EQ(parking(1)->state, wrong ? States::WrongTurn : States::Active);
  }
}

// Mission 14: a gate, a bay, a gate and a bay.
TEST_F(ZonesTest, ZonesAfterTheCurrentShowNextAndInactiveColours) {
  start(14);
  EXPECT_EQ(parking(2)->state, States::Next);
  EXPECT_EQ(tint("Zone_2"), parking(2)->nextColor);
  EXPECT_EQ(gate(3)->state, DriveThruZone::States::Inactive);
  EXPECT_EQ(tint("Gate_3"), gate(3)->inactiveColor);
  EXPECT_EQ(parking(4)->state, States::Inactive);
  // Driving over later zones out of order clears nothing.
  placeBy(3);
  runFor(4.0f);
  placeBy(2);
  runFor(4.0f);
  EXPECT_EQ(current(), 1);
  ASSERT_NE(gate(3), nullptr);
  placeBy(1);
  step(3);
  EXPECT_EQ(current(), 2);
  placeBy(2);
  runFor(3.2f);
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(tint("Zone_2"), Color(0.459f, 0.702f, 0.337f, 0.0f));
  EXPECT_EQ(zone(2), nullptr);
  EXPECT_NE(GameObject::find("Zone_2"), nullptr);
  step();
  EXPECT_EQ(gate(3)->state, DriveThruZone::States::Active);
  EXPECT_EQ(parking(4)->state, States::Next);
  EXPECT_EQ(tint("Zone_4"), parking(4)->nextColor);
}

TEST_F(ZonesTest, ClearingTheLastZoneWinsTheMission) {
  start(1);
  placeBy(1);
  runFor(3.1f);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(level().zonesToComplete, 0);
  EXPECT_TRUE(level().levelHasFinished);
  EXPECT_EQ(reports("Success"), 1);
  EXPECT_EQ(level().outHUD.SectorTime->textNode()->text, "Cleared!");
}

// Mission 8's sector gives 34, 30 and 27 seconds.
TEST_F(ZonesTest, SectorStartOnHardUsesTheHardSectorTime) {
  start(8, 2);
  placeBy(1);
  step(3);
  EXPECT_EQ(current(), 2);
  EXPECT_TRUE(level().sectorTimer.enabled);
  EXPECT_FLOAT_EQ(level().sectorTimer.total, 27.0f);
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
    start(4, c.difficulty);
    placeBy(1, c.passBy);
    step(3);
    EXPECT_EQ(current(), c.clears ? 2 : 1);
  }
}

TEST_F(ZonesTest, ZeroRangeIsRaisedToFiveCentimetres) {
  start(4);
  DriveThruZone& g = *gate(1);
  g.RangeNormal = 0.0f;
  g.start();
  EXPECT_FLOAT_EQ(g.Range, 0.05f);
  g.RangeNormal = 50.0f;
  g.start();
  EXPECT_FLOAT_EQ(g.Range, 10.0f);
}

TEST_F(ZonesTest, ClearedGateFadesAndIsRemoved) {
  start(4);
  placeBy(1);
  step(2);
  EXPECT_EQ(gate(1)->state, DriveThruZone::States::Clear);
  runFor(0.3f);
  EXPECT_EQ(tint("Gate_1"), Color(0.5f, 0.5f, 0.5f, 0.0f));
  runFor(2.9f);
  EXPECT_NE(GameObject::find("Gate_1"), nullptr);
  runFor(0.5f);
  EXPECT_EQ(GameObject::find("Gate_1"), nullptr);
  EXPECT_EQ(current(), 2);
}

// Mission 8's second gate, between the sector's start and its end, made one that may stop it.
TEST_F(ZonesTest, GateThatMayStopTheSectorEndsItWithoutBeingASectorEnd) {
  start(8);
  gate(2)->canDisableSectorTime = true;
  placeBy(1);
  step(3);
  EXPECT_TRUE(level().sectorTimer.enabled);
  placeBy(2);
  step(3);
  EXPECT_EQ(current(), 3);
  EXPECT_FALSE(level().sectorTimer.enabled);
  EXPECT_EQ(countObjects("gui_timer_passed(Clone)"), 1);
  EXPECT_EQ(level().outHUD.SectorTime->textNode()->text, "Cleared!");
}

TEST_F(ZonesTest, ZoneIdentityPassesTheDistanceOnOnlyWhileActive) {
  start(7);
  placeBy(1, 0.0f, 10.0f);
  step(2);
  EXPECT_NEAR(parking(1)->distance, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(parking(2)->distance, 10000.0f);
  EXPECT_FALSE(zone(2)->getComponent<ZoneID>()->active);
}

}  // namespace
