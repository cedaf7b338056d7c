// The UI gallery scene from the game's content, headless: it loads cleanly, and once it runs
// every demo is on screen where the scene puts it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/demos/demo_scenes.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/scene/scene_manager.h"
#include "game/boot.h"
#include "game/ui/complex_button.h"
#include "game/ui/hud_tex_button.h"
#include "game/ui/menu_text_button.h"
#include "game/ui/ui_texture_builder.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::scene::Resources;
using engine::scene::SceneManager;

class GalleryTest : public parking::testing::UiFixture {
 protected:
  // The gallery is real content, on the game as it boots.
  void configure(engine::runtime::RuntimeOptions& options) override {
    UiFixture::configure(options);
    options.contentRoots = parking::testing::testRuntimeOptions().contentRoots;
  }
  void prepare(engine::runtime::Runtime& runtime) override {
    UiFixture::prepare(runtime);
    game::boot(runtime);
    parking::app::demos::registerDemoScenes();
  }
  template <class T>
  T* find(const char* path) {
    GameObject* go = GameObject::find(path);
    return go ? go->getComponent<T>() : nullptr;
  }
};

TEST_F(GalleryTest, LoadsWithoutErrorsAndShowsItsDemosOnceRunning) {
  LogCapture log;
  ASSERT_TRUE(SceneManager::loadSceneNow("ui_gallery"));
  for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  runFor(2.0f);

  // The missing picture is reported only once the scene runs, and the fallback stands in.
  EXPECT_TRUE(log.contains("[UiTextureBuilder]: <FallbackDemo> Could not find the texture at 'UI/Gallery/missing_picture_LD'"));
  auto* fallback = find<game::ui::UiTextureBuilder>("Demos/FallbackDemo");
  ASSERT_NE(fallback, nullptr);
  ASSERT_TRUE(fallback->my && fallback->my->texture);
  EXPECT_EQ(fallback->width, 64.0f);

  for (const char* name : {"Buttons/Button_EN", "Buttons/Button_DE", "Buttons/Button_FR", "Buttons/Button_RU"}) {
    auto* b = find<game::ui::MenuTextButton>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->button) << name;
    EXPECT_TRUE(b->button->enabled()) << name;
    EXPECT_NEAR(b->transform().localPosition().x, b->Position.x, 1e-4f) << name;
    EXPECT_GE(b->button->color.a, 1.0f) << name;
  }
  EXPECT_EQ(find<game::ui::MenuTextButton>("Buttons/Button_DE")->button->text, "Ton: An");
  EXPECT_EQ(find<game::ui::MenuTextButton>("Buttons/Button_RU")->button->text, "Звук: вкл.");

  // The gallery runs with the mirrored HUD: the mirror-able camera button changes sides.
  EXPECT_NEAR(find<game::ui::HudTexButton>("PictureButtons/CamNear")->transform().position().x, 0.22f, 1e-4f);
  EXPECT_NEAR(find<game::ui::HudTexButton>("PictureButtons/Siren")->transform().position().x, 0.7f, 1e-4f);
  EXPECT_NEAR(find<game::ui::HudTexButton>("PictureButtons/CamFar")->transform().position().x, 0.94f, 1e-4f);

  auto* tile = find<game::ui::ComplexButton>("Tiles/Tile5");
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->ready());
  EXPECT_EQ(tile->count.element->text, "5");
  EXPECT_TRUE(tile->rank.elements[4]->enabled());  // rank 4: the perfect badge
}

TEST_F(GalleryTest, ClosingTheGalleryPutsTheHudSettingBack) {
  ASSERT_TRUE(SceneManager::loadSceneNow("ui_gallery"));
  step();
  EXPECT_EQ(game::data::IO::Settings::MirrorHud(), 1);
  world().unloadScene();
  EXPECT_EQ(game::data::IO::Settings::MirrorHud(), 0);
  EXPECT_EQ(store_.getInt("_io_set_Mirror"), 0);
}

}  // namespace
