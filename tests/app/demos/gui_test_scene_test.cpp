/*
 * Loads the GUI demo content in two ways, as the "gui_test" scene of its own and as part of
 * "render_test", and checks that its objects are there. The first test also draws a frame to
 * measure the texts and clicks the panel's button through injected mouse input.
 */
#include <gtest/gtest.h>

#include "app/demos/gui_test_scene.h"
#include "app/demos/render_test_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/gui/gui_fixture.h"

namespace {

using engine::core::GameObject;
using engine::input::Input;
using parking::app::demos::GuiTestPanel;

class GuiTestSceneTest : public parking::testing::GuiFixture {};

TEST_F(GuiTestSceneTest, ShowsTextsInFourLanguagesAndItsButtonCounts) {
  parking::app::demos::registerGuiTestScene();
  ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow("gui_test"));
  frame();
  for (const char* name : {"English", "German", "French", "Russian", "Rich"}) {
    GameObject* go = GameObject::find(name);
    ASSERT_TRUE(go) << name;
    // A width above 50 shows that the text was really laid out, not merely that its object exists.
    EXPECT_GT(go->getComponent<engine::gui::ScreenText>()->getScreenRect().width, 50.0f) << name;
  }
  EXPECT_GE(world().findObjectsOfType<engine::gui::ScreenTexture>().size(), 6u);
  EXPECT_GT(quads().quads().size(), 100u);

  auto* panel = world().findObjectOfType<GuiTestPanel>();
  ASSERT_TRUE(panel);
  engine::core::Vector2 onButton(100, kHeight - 90);
  Input::injectMouseButton(0, true, onButton);
  frame();
  // Press and release each get a frame of their own, and the pair must count as a single press.
  Input::injectMouseButton(0, false, onButton);
  frame();
  EXPECT_EQ(panel->presses, 1);
}

TEST_F(GuiTestSceneTest, RenderTestSceneCarriesTheSameScreenContent) {
  parking::app::demos::registerGuiTestScene();
  parking::app::demos::registerGuiTestScene();  // registering twice adds the content once
  parking::app::demos::registerRenderTestScene();
  ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow("render_test"));
  frame();
  // A second copy of the content from the repeated registration would show up here as two panels.
  EXPECT_EQ(world().findObjectsOfType<GuiTestPanel>().size(), 1u);
  for (const char* name : {"English", "German", "French", "Russian", "Rich", "Front", "Scaled"}) {
    EXPECT_TRUE(GameObject::find(name)) << name;
  }
}

}  // namespace
