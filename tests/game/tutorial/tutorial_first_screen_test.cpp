// The question before the tutorial, from its prefab: the notice first, then the question; taps
// count only after 1.2 s each time, and the answer band's right half plays the tutorial, the left
// half skips it.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/tutorial/tutorial_first_screen.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::Vector2;
using engine::input::Input;
using engine::scene::SceneManager;
using game::tutorial::TutorialFirstScreen;

class TutorialFirstScreenTest : public parking::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    open();
  }
  // Places the screen from its prefab in the running world.
  void open() {
    auto prefab = engine::scene::Resources::load<engine::scene::Prefab>("Prefabs/Tutorial/TutorialFirstScreen");
    ASSERT_TRUE(prefab);
    screen_ = engine::scene::instantiate(*prefab)->getComponent<TutorialFirstScreen>();
    ASSERT_NE(screen_, nullptr);
    step();
  }
  // A release of the mouse at a point of the screen (pixels from the bottom left).
  void tapAt(Vector2 at) {
    Input::injectMouseButton(0, true, at);
    step();
    Input::injectMouseButton(0, false, at);
    step();
  }
  void toQuestion() {
    runFor(1.25f);
    tapAt({640, 600});
    runFor(1.25f);
  }

  TutorialFirstScreen* screen_ = nullptr;
};

TEST_F(TutorialFirstScreenTest, TheNoticeComesFirstAndATapLaterShowsTheQuestion) {
  EXPECT_TRUE(screen_->notice->enabled());
  EXPECT_FALSE(screen_->tutStart->enabled());
  EXPECT_EQ(screen_->yes, engine::core::Rect(0.51f * 1280, 0.25f * 720, 0.49f * 1280, 0.25f * 720));
  EXPECT_EQ(screen_->skip, engine::core::Rect(0, 0.25f * 720, 0.49f * 1280, 0.25f * 720));
  tapAt({640, 600});
  EXPECT_TRUE(screen_->notice->enabled()) << "taps are locked for 1.2 s at the start";
  runFor(1.25f);
  tapAt({1000, 250});  // on the yes half: the tap only turns the page
  EXPECT_FALSE(screen_->notice->enabled());
  EXPECT_TRUE(screen_->tutStart->enabled());
  EXPECT_EQ(SceneManager::lastRequestedScene(), "");
  tapAt({1000, 250});
  EXPECT_EQ(SceneManager::lastRequestedScene(), "") << "the question is locked for 1.2 s too";
}

TEST_F(TutorialFirstScreenTest, TheAnswerBandChoosesTheTutorialOrTheLoader) {
  struct Case {
    Vector2 at;
    const char* scene;
  };
  const Case cases[] = {{{1000, 250}, "_tutorial_carpark"}, {{300, 250}, "loader_aml"}, {{640, 600}, ""},
                        {{640, 250}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    restart();
    open();
    toQuestion();
    tapAt(c.at);
    EXPECT_EQ(SceneManager::lastRequestedScene(), c.scene);
  }
}

}  // namespace
