// The game's boot on a runtime: what it makes known and loads, and the game's own per-run state
// that a new runtime must start without.
#include "game/boot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "game/ads/ad_clock.h"
#include "game/ads/interstitial_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "tests/support/test_runtime.h"

namespace {

using game::data::IO;

// Two runs of the game on one store, as two starts of the program on one data folder.
class BootTest : public ::testing::Test {
 protected:
  std::unique_ptr<parking::testing::TestRuntime> run() {
    engine::runtime::RuntimeOptions options = parking::testing::testRuntimeOptions();
    options.preferences = parking::testing::borrowed(store_);
    auto runtime = std::make_unique<parking::testing::TestRuntime>(std::move(options));
    game::boot(**runtime);
    return runtime;
  }
  engine::platform::MemoryPreferenceStore store_;
};

TEST_F(BootTest, TheGamesTypesLayersAndInputMapAreThere) {
  auto runtime = run();
  for (const char* type : {"LevelController", "ParkingZoneController", "MobileCarController", "qxSuperAd", "HudElement"}) {
    EXPECT_NE(engine::core::ComponentRegistry::instance().find(type), nullptr) << type;
  }
  EXPECT_EQ(engine::core::Layers::nameToLayer("chassie"), 8);
  EXPECT_NE(engine::input::Input::inputMap().find("Throttle"), nullptr);
}

TEST_F(BootTest, TheNextRunStartsWithoutTheGamesStateOfTheLastOne) {
  {
    auto runtime = run();
    IO::Settings::setMusic(1);
    EXPECT_EQ(IO::Settings::Music(), 1);
    store_.setInt("_io_set_Music", 0);  // behind the cache
    EXPECT_EQ(IO::Settings::Music(), 1);
    game::mission::MissionOutcome::setWon(3, 2, 40.0f);
    game::autopilot::AutopilotCarController::enabledForRun = true;
    game::ads::AdClock::set(game::ads::AdClock::TimePoint(std::chrono::seconds(1000)));
    game::ads::InterstitialManager::OpenInterstitial();
  }
  auto runtime = run();
  EXPECT_EQ(IO::Settings::Music(), 0) << "read from the store again";
  EXPECT_FALSE(game::mission::MissionOutcome::isFinal());
  EXPECT_FALSE(game::autopilot::AutopilotCarController::enabledForRun);
  EXPECT_GT(game::ads::AdClock::now(), game::ads::AdClock::TimePoint(std::chrono::hours(24 * 365 * 50)))
      << "the system clock again";
  EXPECT_EQ(game::ads::InterstitialManager::LastOpened(), game::ads::AdClock::TimePoint::min());
}

}  // namespace
