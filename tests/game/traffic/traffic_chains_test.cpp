// Every car park's traffic, driven from its track: each car that its start zone releases when the
// player's car appears drives its whole chain to its last waypoint without touching anything
// while the player's car waits in its first bay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_simple_controller.h"
#include "game/traffic/npc_waypoint.h"
#include "tests/game/mission/mission_fixture.h"

namespace parking::testing {
namespace {

using game::traffic::NpcSimpleController;

class TrafficChainsTest : public MissionFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TrafficChainsTest, ReleasedCarsDriveTheirChainsToTheEnd) {
  const int car = GetParam();
  select(car, 0, 1, 1);
  loadCarpark("Carpark_" + game::data::IO::Car[static_cast<size_t>(car - 1)].Name);
  std::vector<engine::core::Ref<NpcSimpleController>> released;
  step(5);
  for (auto* d : engine::core::World::current().findObjectsOfType<NpcSimpleController>()) {
    if (d->gameObject().activeInHierarchy() && d->startedByTrigger) released.push_back(d);
  }
  ASSERT_FALSE(released.empty()) << "no traffic car leaves when the player's car appears";
  // The player's car waits in its first bay, out of every chain's way.
  placeCar(zoneAt(1));
  runFor(60.0f);
  for (const auto& ref : released) {
    // A driver whose chain ends in becoming static or disappearing is gone: it finished.
    if (!ref) continue;
    NpcSimpleController* d = ref.get();
    const std::string name = d->transform().parent()->parent()->gameObject().name();
    EXPECT_EQ(d->targetedWaypoint, static_cast<int>(d->waypoints.size()) - 1) << name << ": " << d->debugText();
    EXPECT_LE(d->wpDistCurrent, d->waypoints.back()->collectRange) << name << ": " << d->debugText();
    EXPECT_TRUE(d->ended()) << name;
    EXPECT_FALSE(d->contacted) << name;
    EXPECT_LT(d->currentKmh, 1.0f) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(CarParks, TrafficChainsTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return game::data::IO::Car[static_cast<size_t>(info.param - 1)].Name;
                         });

class RampTrafficTest : public MissionFixture, public ::testing::WithParamInterface<int> {};

// In every car park the second track's van drives from the upper deck down the ramp to the lower
// one, where its chain ends in removing it, its root and its waypoints.
TEST_P(RampTrafficTest, TheVanDrivesDownTheRampAndDisappears) {
  const int carPark = GetParam();
  select(carPark, 0, 2, 1);
  loadCarpark("Carpark_" + game::data::IO::Car[static_cast<size_t>(carPark - 1)].Name);
  step(5);
  placeCar(zoneAt(1));
  auto* car = engine::core::GameObject::find("Tracks/M2/Traffic_1/Npc/Car");
  ASSERT_NE(car, nullptr);
  engine::core::Ref<engine::core::Transform> body = &car->transform();
  const float top = body->position().y;
  float lowest = top;
  for (int i = 0; i < 60 * 40 && body; ++i) {
    lowest = std::min(lowest, body->position().y);
    step();
  }
  EXPECT_FALSE(body) << "still at " << body->position().x << ", " << body->position().y << ", " << body->position().z << ": "
                     << (body ? body->gameObject().getComponent<NpcSimpleController>()->debugText() : "");
  EXPECT_GT(top, 3.5f);
  EXPECT_LT(lowest, 0.5f);
  EXPECT_EQ(engine::core::GameObject::find("Tracks/M2/Traffic_1/Npc"), nullptr);
  EXPECT_EQ(engine::core::GameObject::find("Tracks/M2/Traffic_1/Waypoints"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(CarParks, RampTrafficTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return game::data::IO::Car[static_cast<size_t>(info.param - 1)].Name;
                         });

class TrafficRepeatTest : public MissionFixture {
 protected:
  // Where every traffic car of the first track stands after 20 s of the autopilot's run.
  std::vector<engine::core::Vector3> play() {
    select(1, 0, 1, 1);
    game::autopilot::AutopilotCarController::enabledForRun = true;
    loadCarpark();
    runFor(20.0f);
    std::vector<engine::core::Vector3> at;
    for (int n = 1; n <= 3; ++n) {
      auto* car = engine::core::GameObject::find("Tracks/M1/Traffic_" + std::to_string(n) + "/Npc/Car");
      at.push_back(car ? car->transform().position() : engine::core::Vector3{});
    }
    return at;
  }
};

TEST_F(TrafficRepeatTest, TwoRunsOfATrackPutTheTrafficInTheSamePlaces) {
  std::vector<engine::core::Vector3> first = play();
  restart();
  std::vector<engine::core::Vector3> second = play();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << "car " << i + 1;
    EXPECT_EQ(first[i].z, second[i].z) << "car " << i + 1;
  }
}

}  // namespace
}  // namespace parking::testing
