// The launch as a player meets it, on the game's own scenes: the start-up scene, the privacy
// dialog, the loaders and the menu they lead to.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/loading_controller.h"
#include "game/flow/policy_controller.h"
#include "tests/game/flow/flow_fixture.h"

namespace parking::testing {
namespace {

using engine::scene::SceneManager;
using game::data::IO;

class StartUpFlowTest : public FlowFixture {
 protected:
  // The tutorial's offer: a tap turns its notice into the question, whose left half skips.
  void skipTutorial() {
    runFor(1.3f);
    tapAt({640, 600});
    runFor(1.3f);
    tapAt({320, 270});
  }
};

// Every scene of the loop loads from the generated content without one problem reported.
TEST_F(StartUpFlowTest, EveryFlowSceneLoadsCleanly) {
  for (const char* scene : {"startup", "loader_policy", "loader", "loader_aml", "loader_mm", "menu",
                            "tutorial_offer", "_changeSteer_wheel", "_changeSteer_arrow"}) {
    SCOPED_TRACE(scene);
    engine::core::LogCapture log;
    open(scene);
    step(30);
    for (const auto& line : log.lines()) {
      EXPECT_NE(line.level, engine::core::LogLevel::Error) << line.text;
    }
    EXPECT_EQ(SceneManager::activeSceneName(), scene);
  }
}

// A first launch restores the defaults and shows the privacy dialog after the logo; agreeing
// stores the consent and offers the tutorial, and skipping it goes through the loader to the menu.
TEST_F(StartUpFlowTest, FirstLaunchGoesThroughThePrivacyDialogToTheMenu) {
  device_->setSystemMemoryMB(2048);
  store_.setInt("sysConsent", 1);  // a consent key from before does not skip the dialog
  engine::core::LogCapture log;
  open("startup");
  EXPECT_EQ(log.count("First-Start detected: Restoring to factory defaults."), 1);
  EXPECT_EQ(IO::Settings::Music(), 1);
  EXPECT_EQ(store_.getInt("sysLRAM", -1), 0);
  EXPECT_EQ(IO::Settings::Quality(), 1);

  step(60);
  EXPECT_EQ(SceneManager::activeSceneName(), "startup") << "the logo runs for its jingle";
  ASSERT_TRUE(runUntilScene("loader_policy", 6.0f));
  EXPECT_FALSE(store_.hasKey("FirstStart"));

  tap("Dialog/Agree");  // still fading in: nothing happens
  EXPECT_EQ(SceneManager::activeSceneName(), "loader_policy");
  step(120);
  tap("Dialog/Agree");
  EXPECT_EQ(store_.getInt("FirstStart"), 1);
  EXPECT_TRUE(IO::PolicyConsented());
  ASSERT_TRUE(runUntilScene("tutorial_offer", 1.0f));
  skipTutorial();
  ASSERT_TRUE(runUntilScene("loader_aml", 1.0f));
  ASSERT_TRUE(runUntilScene("menu", 9.0f));
}

// The next launch restores nothing, patches nothing again and skips the dialog.
TEST_F(StartUpFlowTest, LaterLaunchKeepsTheProgressAndSkipsTheDialog) {
  open("startup");
  ASSERT_TRUE(runUntilScene("loader_policy", 6.0f));
  step(120);
  tap("Dialog/Agree");
  ASSERT_EQ(store_.getInt("FirstStart"), 1);
  store_.setInt("Common_0_1", 3);
  store_.setInt("_io_sys_aic", 5);
  restart();

  engine::core::LogCapture log;
  open("startup");
  EXPECT_EQ(log.count("First-Start detected: Restoring to factory defaults."), 0);
  EXPECT_FALSE(log.contains("[SysPatch2]"));
  EXPECT_EQ(store_.getInt("Common_0_1"), 3);
  EXPECT_EQ(IO::Settings::Aic(), 2) << "the counter is cut back at launch";
  ASSERT_TRUE(runUntilScene("loader_aml", 6.0f));
  EXPECT_NE(SceneManager::lastRequestedScene(), "loader_policy");
}

// The tutorial is offered once, after the first agreement: a later agreement (the consent was
// taken back, so the dialog came again) goes straight on to the menu's loader.
TEST_F(StartUpFlowTest, OnlyTheFirstAgreementOffersTheTutorial) {
  for (const char* next : {"tutorial_offer", "loader_aml"}) {
    SCOPED_TRACE(next);
    open("loader_policy");
    step(120);
    tap("Dialog/Agree");
    ASSERT_TRUE(runUntilScene(next, 1.0f));
    restart();
  }
}

// The privacy dialog's text window and scroll thumb, driven by the real scene's elements.
TEST_F(StartUpFlowTest, PrivacyDialogScrollsItsWholeText) {
  open("loader_policy");
  step(120);
  auto* dialog = engine::core::GameObject::find("cam")->getComponent<game::flow::PolicyController>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->len, 88);
  EXPECT_EQ(dialog->from, 0);
  dialog->txBias = 1.0f;
  step();
  EXPECT_EQ(dialog->from, 74);
  EXPECT_EQ(dialog->ScrollBucket->transform().position().y, dialog->bucketRange.Max);
  // the thumb stays inside the window at both ends
  const engine::core::Rect window = dialog->refTex->getScreenRect();
  for (float bias : {0.0f, 1.0f}) {
    dialog->txBias = bias;
    step();
    const engine::core::Rect thumb = dialog->ScrollBucket->getScreenRect();
    EXPECT_GE(thumb.y, window.y) << bias;
    EXPECT_LE(thumb.y + thumb.height, window.y + window.height) << bias;
  }
}

// The loaders: "loader_mm" leads to the menu whatever the selection, "loader" to the selected
// mission's scene and counts for the interstitial.
TEST_F(StartUpFlowTest, LoadersLeadToTheirScenes) {
  IO::State::setLoadCar(1);
  IO::State::setLoadTheme(0);
  IO::State::setLoadMission(2);
  open("loader_mm");
  ASSERT_TRUE(runUntilScene("menu", 9.0f));

  IO::Settings::setAic(0);
  open("loader");
  EXPECT_EQ(IO::Settings::Aic(), 1);
  auto* loader = engine::core::GameObject::find("_loader")->getComponent<game::flow::LoadingController>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->LevelToLoad, IO::State::getLoadString());
  EXPECT_EQ(loader->LevelToLoad, "Carpark_Common");
}

}  // namespace
}  // namespace parking::testing
