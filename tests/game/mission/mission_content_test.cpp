// The mission's own content: the sector-timer effects, the unlock announcements and the rank
// display's clips load cleanly with the generated pictures and behave as meant.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::scene::Prefab;
using engine::scene::Resources;

// Each test loads its resources by path and steps the fixture's world so their own components run;
// the log is captured where a prefab is instantiated.
class MissionContentTest : public parking::testing::MissionFixture {
 protected:
  // Anything above or below Info counts, so a warning fails a test as an error does. The text is
  // returned instead of a bool so that a failed comparison with "" prints the offending message.
  std::string firstError(const engine::core::LogCapture& log) {
    for (const auto& line : log.lines()) {
      if (line.level != engine::core::LogLevel::Info) return line.text;
    }
    return {};
  }
};

TEST_F(MissionContentTest, SectorTimerEffectsFlashAndGo) {
  for (const char* name : {"gui_timer_start", "gui_timer_passed", "gui_timer_failed"}) {
    SCOPED_TRACE(name);
    restart();
    // Opened after the restart and before the load, so the check covers loading, instantiating and
    // the first step, but not the restart.
    engine::core::LogCapture log;
    auto prefab = Resources::load<Prefab>(std::string("Prefabs/Gui/") + name);
    ASSERT_NE(prefab, nullptr);
    engine::scene::instantiate(*prefab, {}, engine::core::Quaternion::identity());
    step();
    EXPECT_EQ(firstError(log), "");
    auto* flash = GameObject::find(std::string(name) + "(Clone)/flash")->getComponent<engine::gui::ScreenTexture>();
    ASSERT_NE(flash->texture, nullptr);
    EXPECT_GT(flash->getScreenRect().width, 1279.0f);
    // Alpha is sampled after a single step and must have dropped 0.3 s later. By about 1.8 s the
    // effect has to be gone without the test destroying it, so flash must not be used after the
    // last wait.
    const float early = flash->color.a;
    runFor(0.3f);
    EXPECT_LT(flash->color.a, early);
    runFor(1.5f);
    EXPECT_EQ(countObjects(std::string(name) + "(Clone)"), 0);
  }
}

TEST_F(MissionContentTest, UnlockAnnouncementsShowTheirPictureForTheScreenClass) {
  for (const char* car : {"cargo", "strong", "rapid", "law", "bolt"}) {
    SCOPED_TRACE(car);
    restart();
    const std::string name = std::string("unlocked_car_") + car;
    engine::core::LogCapture log;
    auto prefab = Resources::load<Prefab>("UI/Unlocks/" + name);
    ASSERT_NE(prefab, nullptr);
    GameObject* shown = engine::scene::instantiate(*prefab);
    runFor(0.6f);
    EXPECT_EQ(firstError(log), "");
    auto* picture = shown->getComponent<engine::gui::ScreenTexture>();
    ASSERT_NE(picture->texture, nullptr);
    // This compares the texture handles, not their pixels, so it relies on a repeated load of one
    // path giving the same texture.
    EXPECT_EQ(picture->texture, Resources::load<engine::render::Texture>("UI/Unlocks/" + name + "_MD"));
    // An inset as wide as the texture means the picture is drawn unscaled.
    EXPECT_FLOAT_EQ(picture->pixelInset.width, static_cast<float>(picture->texture->width()));
    EXPECT_GT(picture->color.a, 0.4f);
  }
}

TEST_F(MissionContentTest, RankClipsStampTheStarInAndLetItGlow) {
  for (const char* cls : {"ld", "hd"}) {
    SCOPED_TRACE(cls);
    auto in = Resources::load<engine::render::AnimationClip>(std::string("Animations/rank_star_in_") + cls);
    auto idle = Resources::load<engine::render::AnimationClip>(std::string("Animations/rank_star_idle_") + cls);
    ASSERT_TRUE(in && idle);
    EXPECT_EQ(in->clipName(), std::string("rank_star_in_") + cls);
    auto* go = GameObject::create("Star");
    go->transform().setLocalScale({0, 0, 1});
    auto* star = go->addComponent<engine::gui::ScreenTexture>();
    auto* player = go->addComponent<engine::render::Animation>();
    // With automatic play off, the state checked below comes from the explicit play call alone.
    player->playAutomatically = false;
    player->addClip(in);
    player->addClip(idle);
    ASSERT_TRUE(player->play(in->clipName()));
    // No step runs between play and these checks: the clip's first pose has to be applied at once,
    // transparent but already enlarged from scale 0.
    EXPECT_FLOAT_EQ(star->color.a, 0.0f);
    EXPECT_GT(go->transform().localScale().x, 0.05f);
    runFor(0.5f);
    EXPECT_FALSE(player->isPlaying(in->clipName()));
    EXPECT_EQ(star->color, engine::core::Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The enlargement is temporary: the scale ends at its initial 0, 0, 1 while the colour stays
    // opaque.
    EXPECT_EQ(go->transform().localScale(), engine::core::Vector3(0, 0, 1));
    ASSERT_TRUE(player->play(idle->clipName()));
    // The idle clip must loop or outlast three seconds, unlike the stamp, which is over within
    // half a second.
    runFor(3.0f);
    EXPECT_TRUE(player->isPlaying(idle->clipName()));
  }
  // These two are only checked to load; their motion is not played here.
  for (const char* name : {"rank_perfect_in", "unlock_car_in"}) {
    EXPECT_NE(Resources::load<engine::render::AnimationClip>(std::string("Animations/") + name), nullptr) << name;
  }
}

}  // namespace
