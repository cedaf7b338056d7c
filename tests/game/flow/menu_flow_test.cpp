// The main menu scene as a player taps through it: options, the showroom with its locks, the
// mission pages and the scene a chosen mission goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/banner_ad.h"
#include "game/ads/immersive_mode.h"
#include "game/ads/super_ad.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/flow/setup_control_sizes.h"
#include "tests/game/flow/flow_fixture.h"

namespace parking::testing {
namespace {

using engine::core::GameObject;
using engine::scene::SceneManager;
using game::data::IO;

class MenuFlowTest : public FlowFixture {
 protected:
  void openMenu() {
    open("menu");
    runFor(2.0f);
    ASSERT_TRUE(menu().mainMenu.active);
  }
  game::flow::MainMenuController& menu() {
    return *GameObject::find("MenuCam")->getComponent<game::flow::MainMenuController>();
  }
  std::string textOf(const char* path) { return GameObject::find(path)->getComponent<engine::gui::ScreenText>()->text; }
  void toCarSelection() {
    openMenu();
    tap("MainMenu/Start");
    runFor(2.0f);
    ASSERT_TRUE(menu().carSelectionMenu.active);
  }
  void toMissions() {
    toCarSelection();
    tap("CarSelection/start");
    runFor(2.0f);
    ASSERT_TRUE(menu().themeMenu.active);
    tap("ThemeSelection/carpark");
    runFor(2.0f);
    ASSERT_TRUE(menu().MissionMenu.active);
  }
};

// Each option row cycles its setting through its values and stores it at once; the switch
// names the new value.
TEST_F(MenuFlowTest, OptionRowsCycleAndStoreTheirSettings) {
  openMenu();
  tap("MainMenu/Options");
  runFor(2.5f);
  ASSERT_TRUE(menu().optionMenu.active);
  struct Row {
    const char* label;
    const char* key;
    int values;
  };
  const Row rows[] = {{"Options/MusicMenu", "_io_set_Music", 2},     {"Options/Quality", "_io_set_Quality", 4},
                      {"Options/MirrorHud", "_io_set_Mirror", 2}, {"Options/InputHud", "_io_set_Input", 3},
                      {"Options/Difficulty", "_io_set_Difficulty", 3}, {"Options/Cam", "_io_set_Camera", 3},
                      {"Options/AutoRev", "_io_set_autoRev", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const int before = store_.getInt(row.key);
    tap(row.label);
    const int after = store_.getInt(row.key);
    EXPECT_EQ(after, before + 1 < row.values ? before + 1 : 0);
    EXPECT_FALSE(textOf((std::string(row.label) + "Switch").c_str()).empty());
  }
  // The quality changed: leaving the options reloads the menu through the loader.
  tap("Options/Back");
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
}

// The parking sensors are on from the start; one tap on their row switches them off, stores 0
// for the missions to read and names the new value.
TEST_F(MenuFlowTest, TheSensorRowSwitchesTheParkingSensorsOff) {
  openMenu();
  tap("MainMenu/Options");
  runFor(2.5f);
  ASSERT_TRUE(menu().optionMenu.active);
  EXPECT_EQ(IO::Settings::ParkingSensors(), 1);
  EXPECT_EQ(textOf("Options/SensorsSwitch"), "On");
  tap("Options/SensorsSwitch");
  EXPECT_EQ(store_.getInt("_io_set_Sensors", -1), 0);
  EXPECT_EQ(textOf("Options/SensorsSwitch"), "Off");
  tap("Options/Sensors");
  EXPECT_EQ(store_.getInt("_io_set_Sensors", -1), 1);
}

// The back key leaves the options for the main menu when nothing needs a reload.
TEST_F(MenuFlowTest, BackKeyReturnsFromTheOptions) {
  openMenu();
  tap("MainMenu/Options");
  runFor(2.5f);
  pressBack();
  runFor(2.0f);
  EXPECT_TRUE(menu().mainMenu.active);
  EXPECT_FALSE(menu().optionMenu.active);
  EXPECT_EQ(SceneManager::activeSceneName(), "menu");
}

// "Cargo" needs 9 stars on "Common": locked with fewer, its start does nothing; with them it
// opens like the first car.
TEST_F(MenuFlowTest, ShowroomLocksACarByStars) {
  toCarSelection();
  EXPECT_EQ(textOf("CarSelection/carName"), "Common");
  EXPECT_FALSE(menu().lockedState());
  EXPECT_EQ(GameObject::find("gui_car_lock(Clone)"), nullptr);

  store_.setInt("Common_0_1", 3);
  store_.setInt("Common_0_2", 3);
  store_.setInt("Common_0_3", 1);
  tap("CarSelection/next");
  runFor(1.0f);
  EXPECT_EQ(textOf("CarSelection/carName"), "Cargo");
  EXPECT_TRUE(menu().lockedState());
  EXPECT_NE(GameObject::find("gui_car_lock(Clone)"), nullptr);
  EXPECT_EQ(textOf("CarSelection/locked").substr(0, 12), "7/9 'Common'");
  tap("CarSelection/start");
  runFor(1.0f);
  EXPECT_FALSE(menu().themeMenu.active);

  store_.setInt("Common_0_3", 3);
  tap("CarSelection/previous");
  runFor(1.0f);
  tap("CarSelection/next");
  runFor(1.0f);
  EXPECT_FALSE(menu().lockedState());
  EXPECT_EQ(GameObject::find("gui_car_lock(Clone)"), nullptr);
  tap("CarSelection/start");
  runFor(2.0f);
  EXPECT_TRUE(menu().themeMenu.active);
  EXPECT_NE(GameObject::find("gui_theme_lock(Clone)"), nullptr) << "the channel needs 15 stars";
}

// The shown car drops from its spawn point (1.2 m up) onto the stage and turns there; the car
// switched in next lands in the same way while the first goes back to its store point.
TEST_F(MenuFlowTest, ShowroomCarsDropOntoTheStageAndTurn) {
  toCarSelection();
  auto bodyOf = [](const char* car) { return &GameObject::find(std::string("Show_") + car + "/Car")->transform(); };
  auto* spawn = &GameObject::find("Points/Common_Spawn")->transform();
  ASSERT_GT(spawn->position().y, 1.0f);
  runFor(1.5f);
  auto* common = bodyOf("Common");
  EXPECT_LT(common->position().y, spawn->position().y - 0.5f) << "the car has dropped";
  EXPECT_GT(common->position().y, -0.5f) << "and stands on the stage";
  const float yaw = common->eulerAngles().y;
  runFor(1.0f);
  EXPECT_GT(std::abs(engine::core::mathf::deltaAngle(yaw, common->eulerAngles().y)), 5.0f) << "it turns";
  EXPECT_GT(common->position().y, -0.5f);

  tap("CarSelection/next");
  runFor(1.5f);
  auto* cargo = bodyOf("Cargo");
  EXPECT_LT(cargo->position().y, spawn->position().y - 0.5f);
  EXPECT_GT(cargo->position().y, -0.5f);
  EXPECT_LT(common->position().y, -20.0f) << "the first car is stored again";
}

// The full-screen mode lives on from the first menu (or the start-up scene), alone: the banner
// and the promotion stay in the menu, and come back with it on the next visit.
TEST_F(MenuFlowTest, TheMenuKeepsItsAdsToItself) {
  openMenu();
  const auto& world = engine::core::World::current();
  open("loader_mm");
  EXPECT_EQ(world.findObjectsOfType<game::ads::ImmersiveMode>().size(), 1u);
  EXPECT_TRUE(world.findObjectsOfType<game::ads::BannerAd>().empty());
  EXPECT_TRUE(world.findObjectsOfType<game::ads::SuperAd>().empty());
  ASSERT_TRUE(runUntilScene("menu", 9.0f));
  step();
  EXPECT_EQ(world.findObjectsOfType<game::ads::ImmersiveMode>().size(), 1u);
  GameObject* ads = GameObject::find("_ads");
  ASSERT_NE(ads, nullptr);
  EXPECT_NE(ads->getComponent<game::ads::BannerAd>(), nullptr);
  EXPECT_NE(ads->getComponent<game::ads::SuperAd>(), nullptr);
}

// The menu's banner is laid out apart from the game: the game's view is the window above its
// strip, so the banner covers none of the menu's buttons. The round buttons stand apart from
// each other on small and large screens alike.
TEST_F(MenuFlowTest, TheBannerStandsBelowTheMenusButtons) {
  struct Case {
    int width, height;
    int strip;  // a smart banner: 32 dp high up to 400 dp, 50 dp up to 720 dp
  };
  for (const Case& c : {Case{800, 480, 43}, Case{1280, 720, 64}, Case{1920, 1080, 96}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    setScreen(c.width, c.height);
    openMenu();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::core::Screen::viewBottom() == 0 && std::chrono::steady_clock::now() < deadline) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    runFor(1.0f);
    ASSERT_EQ(engine::core::Screen::viewBottom(), c.strip);
    ASSERT_EQ(engine::core::Screen::height(), c.height - c.strip);
    const engine::core::Rect view(0, 0, static_cast<float>(c.width), static_cast<float>(c.height - c.strip));
    // The banner's quads lie in the strip below the view.
    int below = 0;
    for (const auto& q : engine::render::DrawList2D::current().quads()) {
      if (q.rect.yMax() <= 0.0f && q.rect.yMin() >= -static_cast<float>(c.strip)) ++below;
    }
    EXPECT_GT(below, 0);
    std::vector<engine::core::Rect> round;
    for (const char* button : {"MainMenu/Start", "MainMenu/Options", "MainMenu/Credits", "MainMenu/Exit",
                               "MainMenu/More", "MainMenu/Fakkebuk"}) {
      SCOPED_TRACE(button);
      GameObject* object = GameObject::find(button);
      ASSERT_NE(object, nullptr);
      const engine::gui::ScreenElement* element = object->getComponent<engine::gui::ScreenTexture>();
      if (element) {
        round.push_back(element->getScreenRect());
      } else {
        element = object->getComponent<engine::gui::ScreenText>();
      }
      ASSERT_NE(element, nullptr);
      const engine::core::Rect r = element->getScreenRect();
      EXPECT_GE(r.yMin(), view.yMin());
      EXPECT_LE(r.yMax(), view.yMax());
      EXPECT_GE(r.xMin(), view.xMin());
      EXPECT_LE(r.xMax(), view.xMax());
    }
    ASSERT_EQ(round.size(), 2u);
    EXPECT_GE(round[0].xMin(), round[1].xMax()) << "the more-games button stands right of the social one";
  }
  tap("MainMenu/Options");
  runFor(2.5f);
  EXPECT_TRUE(menu().optionMenu.active) << "a tap in the view's pixels still finds its button";
}

// A tile stores the selection and starts the mission through the loader, or through the
// steering offer when the theme suits the other steering.
TEST_F(MenuFlowTest, MissionTileStartsItsMission) {
  for (int input : {0, 2}) {
    SCOPED_TRACE(input);
    IO::Settings::setInputHud(input);
    toMissions();
    tap("MissionSelection/TileB/Number");
    EXPECT_EQ(IO::State::LoadCar(), 1);
    EXPECT_EQ(IO::State::LoadTheme(), 0);
    EXPECT_EQ(IO::State::LoadMission(), 2);
    EXPECT_EQ(SceneManager::lastRequestedScene(), input == 2 ? "_changeSteer_wheel" : "loader");
    if (input == 0) {
      ASSERT_TRUE(runUntilScene("loader", 1.0f));
      ASSERT_TRUE(runUntilScene("Carpark_Common", 9.0f));
    }
    restart();
  }
}

// The control-size screen shows the editor only while it is open; a release on the plus zone
// of the pedal size button stores one step more.
TEST_F(MenuFlowTest, ControlSizeScreenEditsTheStoredSizes) {
  openMenu();
  auto* editor = GameObject::find("ControlSize")->getComponent<game::flow::SetupControlSizes>();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->Wheel.draw);
  tap("MainMenu/Options");
  runFor(2.5f);
  tap("Options/SetControlSize");
  runFor(2.0f);
  ASSERT_TRUE(menu().controlMenu.active);
  EXPECT_TRUE(editor->Wheel.draw);
  const engine::core::Rect r = editor->ButtonScaleButtons.Graphic->getScreenRect();
  tapAt({r.x + r.width * 0.9f, r.y + r.height * 0.5f});
  EXPECT_EQ(store_.getInt("sys_conBSize"), 1);
  EXPECT_EQ(editor->ButtonScaleButtons.Message->text, "+1");
  pressBack();
  runFor(2.0f);
  EXPECT_FALSE(editor->Wheel.draw);
  EXPECT_TRUE(menu().optionMenu.active);
}

// The steering offer changes the setting on "yes" and goes to the loader either way.
TEST_F(MenuFlowTest, SteeringOfferSwitchesTheInput) {
  IO::Settings::setInputHud(2);
  open("_changeSteer_wheel");
  runFor(1.5f);
  tapAt({1280 * 0.75f, 720 * 0.375f});
  EXPECT_EQ(IO::Settings::InputHud(), 0);
  EXPECT_TRUE(runUntilScene("loader", 1.0f));
}

}  // namespace
}  // namespace parking::testing

namespace parking::testing {
namespace {

// "Main menu" in the pause dialog of a running mission goes through "loader_mm" back to the menu.
TEST_F(MenuFlowTest, MainMenuFromThePauseDialogReachesTheMenu) {
  open("Carpark_Common");
  runFor(5.0f);
  pressBack();
  runFor(1.5f);
  tap("PauseDialog/Exit");
  ASSERT_TRUE(runUntilScene("loader_mm", 2.0f));
  ASSERT_TRUE(runUntilScene("menu", 9.0f));
  runFor(2.0f);
  EXPECT_TRUE(menu().mainMenu.active);
}

}  // namespace
}  // namespace parking::testing
