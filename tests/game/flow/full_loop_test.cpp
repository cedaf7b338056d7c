// The whole loop a new player goes through, on the game's own scenes from an empty store: the
// logo, the privacy dialog, the tutorial's offer (skipped), the loader, the menu, car "Common", the car park, mission 2, the
// loader, the mission (won by the autopilot, which the test hands the car to), "Main menu" in
// the victory dialog, and the mission page showing the rank just won.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/mission/mission_outcome.h"
#include "tests/game/flow/flow_fixture.h"

namespace parking::testing {
namespace {

using engine::core::GameObject;
using engine::scene::SceneManager;
using game::data::IO;
using game::mission::MissionOutcome;

class FullLoopTest : public FlowFixture {
 protected:
  void TearDown() override {
    game::autopilot::AutopilotCarController::enabledForRun = false;
    FlowFixture::TearDown();
  }
  game::flow::MainMenuController& menu() {
    return *GameObject::find("MenuCam")->getComponent<game::flow::MainMenuController>();
  }
  // Taps the object once its screen takes taps: a few seconds of the screen's slides.
  void tapWhenShown(const char* path) {
    runFor(2.5f);
    tap(path);
  }
};

TEST_F(FullLoopTest, FirstLaunchToAWonMissionAndBackToItsRank) {
  device_->setSystemMemoryMB(512);
  open("startup");
  ASSERT_TRUE(runUntilScene("loader_policy", 6.0f));
  tapWhenShown("Dialog/Agree");
  ASSERT_TRUE(runUntilScene("tutorial_offer", 1.0f));
  runFor(1.3f);
  tapAt({640, 600});  // the notice, then the question: its left half skips the tutorial
  runFor(1.3f);
  tapAt({320, 270});
  ASSERT_TRUE(runUntilScene("menu", 9.0f));

  tapWhenShown("MainMenu/Start");
  tapWhenShown("CarSelection/start");
  tapWhenShown("ThemeSelection/carpark");
  game::autopilot::AutopilotCarController::enabledForRun = true;
  tapWhenShown("MissionSelection/TileB/Number");
  ASSERT_EQ(IO::State::LoadMission(), 2);
  ASSERT_TRUE(runUntilScene("Carpark_Common", 9.0f));

  for (int frame = 0; frame < 60 * 600 && !MissionOutcome::isFinal(); ++frame) step();
  ASSERT_EQ(MissionOutcome::result(), MissionOutcome::Result::Won) << MissionOutcome::reason();
  const int rank = MissionOutcome::rank();
  game::autopilot::AutopilotCarController::enabledForRun = false;
  runFor(6.0f);  // the victory dialog and its stars
  tap("VictoryDialog/Exit");
  ASSERT_TRUE(runUntilScene("loader_mm", 2.0f));
  ASSERT_TRUE(runUntilScene("menu", 9.0f));

  tapWhenShown("MainMenu/Start");
  tapWhenShown("CarSelection/start");
  tapWhenShown("ThemeSelection/carpark");
  runFor(2.5f);
  ASSERT_TRUE(menu().MissionMenu.active);
  // the tile of mission 2 shows its medals: the bronze one lit for any win
  auto* bronze = GameObject::find("MissionSelection/TileB/Bronze")->getComponent<engine::gui::ScreenTexture>();
  ASSERT_NE(bronze, nullptr);
  EXPECT_TRUE(bronze->enabled());
  ASSERT_NE(bronze->texture, nullptr);
  EXPECT_NE(bronze->texture->name().find("tile_medal_silver"), std::string::npos);
  EXPECT_EQ(bronze->texture->name().find("_off"), std::string::npos) << bronze->texture->name();

  // What the store holds after the loop: the consent, the first-start defaults of a small
  // device, the store link and the win.
  EXPECT_EQ(store_.getInt("FirstStart"), 1);
  EXPECT_TRUE(IO::PolicyConsented());
  EXPECT_EQ(store_.getInt("sysLRAM"), 1);
  EXPECT_EQ(store_.getInt("_io_set_Quality"), 0);
  EXPECT_EQ(store_.getInt("_io_set_Music"), 1);
  EXPECT_EQ(store_.getInt("GsSBL"), 0);
  EXPECT_EQ(store_.getInt("Common_0_2"), rank);
}

}  // namespace
}  // namespace parking::testing
