// The tutorial as a new player reaches it: the offer after the first agreement to the privacy
// dialog, "yes" into the tutorial's car park, the tour tapped through, and the way on to the menu.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "tests/game/flow/flow_fixture.h"

namespace parking::testing {
namespace {

using engine::scene::SceneManager;

class TutorialFlowTest : public FlowFixture {
 protected:
  // Taps through the tour in "_tutorial_carpark" and follows it to the menu.
  void tourToTheMenu() {
    engine::core::GameObject* cam = engine::core::GameObject::find("cam");
    ASSERT_NE(cam, nullptr);
    auto* tour = cam->getComponent<game::tutorial::TutorialController>();
    ASSERT_NE(tour, nullptr);
    for (int taps = 0; taps < 20 && !tour->finished(); ++taps) {
      runFor(2.05f);
      tapAt({640, 200});
    }
    ASSERT_TRUE(tour->finished());
    ASSERT_TRUE(runUntilScene("loader_aml", 4.5f));
    ASSERT_TRUE(runUntilScene("menu", 9.0f));
  }
};

TEST_F(TutorialFlowTest, TheFirstAgreementOffersTheTutorialWhichEndsInTheMenu) {
  open("loader_policy");
  step(120);
  tap("Dialog/Agree");
  ASSERT_TRUE(runUntilScene("tutorial_offer", 1.0f));

  runFor(1.3f);
  tapAt({1000, 270});  // on the notice: the tap only turns the page to the question
  EXPECT_EQ(SceneManager::lastRequestedScene(), "tutorial_offer");
  runFor(1.3f);
  tapAt({1000, 270});  // the question's right half: yes
  ASSERT_TRUE(runUntilScene("_tutorial_carpark", 1.0f));
  tourToTheMenu();
}

// A player who has seen the tour takes it again from the options, and comes back to the menu.
TEST_F(TutorialFlowTest, TheOptionsReplayTheTutorialAfterItWasDone) {
  store_.setInt(game::tutorial::TutorialController::kDoneKey, 1);
  open("menu");
  runFor(2.0f);
  tap("MainMenu/Options");
  runFor(2.5f);
  tap("Options/Tutorial");
  ASSERT_TRUE(runUntilScene("_tutorial_carpark", 1.0f));
  tourToTheMenu();
}

}  // namespace
}  // namespace parking::testing
