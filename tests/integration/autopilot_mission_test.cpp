// Every track of every car's car park ("Carpark_<car>") and of the canal district ("Channel_A"
// to "Channel_C", two tracks a car in each) played by the autopilot, headless, the
// way the menu starts a mission: the selection set through IO, the scene it names loaded, frames
// stepped at 1/60 s until the mission has its final result. Each track is a test of its own, so
// that ctest spreads them over processes. All must be won on normal, and on hard with two stars
// or more; a secret card on the track is picked up on the way and counted with the win.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/cards/secret_card_controller.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/mission/parking_zone_controller.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "tests/support/game_fixture.h"

namespace {

using game::data::IO;
using game::mission::MissionOutcome;

constexpr float kFrame = 1.0f / 60.0f;
// Longer than any track takes; a run still going then has lost its way.
constexpr float kGiveUpSeconds = 240.0f;

struct Case {
  int car;  // 1-based, as the selection stores it
  int mission;
  int difficulty;
  int theme = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << IO::Car[static_cast<size_t>(c.car - 1)].Name << " " << IO::Car[0].Theme[static_cast<size_t>(c.theme)].Name
      << " mission " << c.mission << ", difficulty " << c.difficulty;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return IO::Car[static_cast<size_t>(info.param.car - 1)].Name + (info.param.theme == 1 ? "_Channel_M" : "_M") +
         std::to_string(info.param.mission) +
         (info.param.difficulty == 1 ? "_normal" : "_hard");
}

class AutopilotMissionTest : public parking::testing::GameFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
    options.device = parking::testing::borrowed(device_);
  }

  // Plays the mission as the menu starts it; false when it had no result in time.
  bool play(int car, int theme, int mission, int difficulty) {
    IO::State::setLoadCar(car);
    IO::State::setLoadTheme(theme);
    IO::State::setLoadMission(mission);
    IO::Settings::setDifficulty(difficulty);
    game::autopilot::AutopilotCarController::enabledForRun = true;
    if (!engine::scene::SceneManager::loadSceneNow(IO::State::getLoadString())) return false;
    for (int frame = 0; frame < static_cast<int>(kGiveUpSeconds / kFrame); ++frame) {
      step(1, kFrame);
      if (MissionOutcome::isFinal()) return true;
    }
    return false;
  }

  // Where the car's parking points stand against the current zone's, when a run goes wrong.
  static std::string alignment() {
    using engine::core::GameObject;
    GameObject* front = GameObject::find("point_frontal");
    GameObject* rear = GameObject::find("point_rear");
    std::string text;
    for (auto* zone : engine::core::World::current().findObjectsOfType<game::mission::ParkingZoneController>()) {
      if (!zone->test_front || !zone->test_rear || !front || !rear) continue;
      auto d = [](const engine::core::Vector3& a, const engine::core::Vector3& b) {
        return std::to_string(engine::core::Vector3::distance(a, b));
      };
      text += "zone " + std::to_string(zone->id) + ": front " + d(front->transform().position(), zone->test_front->position()) +
              " m, rear " + d(rear->transform().position(), zone->test_rear->position()) + " m; ";
    }
    return text;
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

TEST_P(AutopilotMissionTest, WinsTheTrack) {
  const Case c = GetParam();
  ASSERT_TRUE(play(c.car, c.theme, c.mission, c.difficulty)) << "no result after " << kGiveUpSeconds << " s; " << alignment();
  EXPECT_EQ(MissionOutcome::result(), MissionOutcome::Result::Won) << MissionOutcome::line();
  if (c.difficulty == 2) {
    EXPECT_GE(MissionOutcome::rank(), 2) << MissionOutcome::line();
  }
  std::cout << IO::State::getLoadString() << " M" << c.mission << " difficulty " << c.difficulty << ": "
            << MissionOutcome::line() << "\n";
  // A secret card lies on the way: the drive picks it up, and it counts once the victory shows.
  auto cards = engine::core::World::current().findObjectsOfType<game::cards::SecretCardController>();
  if (cards.empty()) return;
  ASSERT_EQ(cards.size(), 1u) << "one card a track";
  EXPECT_TRUE(cards[0]->collected) << "card " << cards[0]->cardID;
  for (int frame = 0; frame < 300 && !cards[0]->ended; ++frame) step(1, kFrame);
  EXPECT_EQ(store_.getInt("sys_sct"), 1);
  EXPECT_TRUE(store_.hasKey(game::cards::SecretCardController::collectedKey(cards[0]->cardID)));
}

std::vector<Case> allTracks(int difficulty, int theme = 0) {
  std::vector<Case> cases;
  for (int car = 1; car <= 6; ++car) {
    int missions = static_cast<int>(IO::Car[static_cast<size_t>(car - 1)].Theme[static_cast<size_t>(theme)].Mission.size());
    for (int m = 1; m <= missions; ++m) cases.push_back({car, m, difficulty, theme});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Normal, AutopilotMissionTest, ::testing::ValuesIn(allTracks(1)), caseName);
INSTANTIATE_TEST_SUITE_P(Hard, AutopilotMissionTest, ::testing::ValuesIn(allTracks(2)), caseName);
INSTANTIATE_TEST_SUITE_P(ChannelNormal, AutopilotMissionTest, ::testing::ValuesIn(allTracks(1, 1)), caseName);
INSTANTIATE_TEST_SUITE_P(ChannelHard, AutopilotMissionTest, ::testing::ValuesIn(allTracks(2, 1)), caseName);

}  // namespace
