// The interface of the generated mission scene "Carpark_Common": every element the level run, the
// rank display, the guide, the camera rig and the touch controls use is wired, the pause dialog's
// choices work by taps, and the victory dialog brings in the stars of the rank, laid out on small
// and large screens alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/key_code.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/navi_guide.h"
#include "game/mission/rank_control.h"
#include "game/traffic/police_siren.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Time;
using engine::gui::ScreenTexture;
using engine::scene::SceneManager;
using game::data::IO;
using game::mission::LevelController;

constexpr const char* kScene = "Carpark_Common";

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& r, float w, float h) {
  return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= w && r.y + r.height <= h && r.width > 0.0f;
}

class MissionInterfaceTest : public parking::testing::MissionFixture {
 protected:
  // Loads the generated scene for mission 1 of "Common" on easy; the level run places the car
  // from its prefab in the first frame.
  void loadMission(int width = 1280, int height = 720) {
    setScreen(width, height);
    select(1, 0, 1, 0);
    loadCarpark(kScene);
    step();
  }

  static std::vector<std::string> problems(const engine::core::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
      if (line.level != engine::core::LogLevel::Info) out.push_back(line.text);
    }
    return out;
  }

  static bool shown(const LevelController::Button& b) { return b && b->button && b->button->enabled(); }

  game::vehicle::MobileCarController& controls() {
    auto* mc = GameObject::find("Player/Car")->getComponent<game::vehicle::MobileCarController>();
    EXPECT_NE(mc, nullptr);
    return *mc;
  }

  Rect rectOf(const LevelController::Button& b) { return b->button->getScreenRect(); }
};

TEST_F(MissionInterfaceTest, EveryReferenceOfTheLevelRunRankDisplayGuideAndControlsResolves) {
  engine::core::LogCapture log;
  loadMission();
  EXPECT_EQ(problems(log), std::vector<std::string>{});
  LevelController& lc = level();

  ASSERT_EQ(lc.StartCounter.size(), 5u);  // cover, 3, 2, 1, GO
  for (const auto& counter : lc.StartCounter) {
    ASSERT_TRUE(counter);
    EXPECT_NE(counter->texture, nullptr);
  }
  for (const auto* b : {&lc.PauseDialog.Head, &lc.PauseDialog.Continue, &lc.PauseDialog.Restart, &lc.PauseDialog.Exit,
                        &lc.FinishFailed.Head, &lc.FinishFailed.Restart, &lc.FinishFailed.Exit, &lc.FinishVictory.Head,
                        &lc.FinishVictory.Restart, &lc.FinishVictory.Exit, &lc.FinishVictory.Next, &lc.simLoad}) {
    ASSERT_TRUE(*b && (*b)->button);
    EXPECT_NE((*b)->button->font, nullptr) << (*b)->gameObject().name();
    EXPECT_FALSE((*b)->button->text.empty()) << (*b)->gameObject().name();
  }
  for (const auto* overlay : {&lc.PauseDialog.Overlay, &lc.FinishFailed.Overlay, &lc.FinishVictory.Overlay}) {
    ASSERT_TRUE(*overlay);
    EXPECT_NE((*overlay)->texture, nullptr);
  }
  for (const auto* audio : {&lc.FinishFailed.Audio, &lc.FinishVictory.Audio}) {
    ASSERT_TRUE(*audio);
    EXPECT_NE((*audio)->clip, nullptr);
  }
  for (const auto* hud : {&lc.outHUD.Lives, &lc.outHUD.SectorTime, &lc.outHUD.Reason, &lc.outHUD.Zones,
                          &lc.outHUD.Speedometer}) {
    ASSERT_TRUE(*hud);
    EXPECT_NE((*hud)->textNode(), nullptr) << (*hud)->gameObject().name();
  }
  // Texts 1..6 exist in all four languages.
  ASSERT_EQ(lc.multiLangStrings.size(), 7u);
  for (size_t i = 1; i < lc.multiLangStrings.size(); ++i) {
    const auto& t = lc.multiLangStrings[i];
    for (const std::string* text : {&t.English, &t.German, &t.French, &t.Russian}) EXPECT_GE(text->size(), 2u) << i;
  }
  EXPECT_TRUE(lc.arrowMarker);
  EXPECT_TRUE(lc.nguide);
  for (const auto* sign : {&lc.nguide->GuideElement.Cleared, &lc.nguide->GuideElement.Match,
                           &lc.nguide->GuideElement.Next, &lc.nguide->GuideElement.uTurn, &lc.nguide->GuideElement.Wait}) {
    ASSERT_TRUE(*sign);
    EXPECT_NE((*sign)->texture, nullptr);
  }
  EXPECT_NE(lc.nguide->circle, nullptr);
  EXPECT_NE(lc.nguide->arrow, nullptr);

  const auto& rank = *lc.FinishVictory.rankControl;
  for (const auto* e : {&rank.StarA, &rank.StarB, &rank.StarC, &rank.Perfect, &rank.PerfectEffect, &rank.UnlockCar}) {
    ASSERT_TRUE(*e);
  }
  EXPECT_TRUE(rank.StarLD && rank.StarHD && rank.PerfectLD && rank.PerfectHD && rank.UnlockCarLD && rank.UnlockCarHD);
  EXPECT_TRUE(rank.AudioStar && rank.AudioPerfect);

  // The music is tagged, loops and plays.
  const auto music = GameObject::findGameObjectsWithTag("Music");
  ASSERT_EQ(music.size(), 1u);
  auto* source = music.front()->getComponent<engine::audio::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());

  // The car made at run time found the scene's touch controls and the rig on "cam".
  auto& mc = controls();
  EXPECT_EQ(&mc.throttleButton.texture->gameObject(), GameObject::find("TouchControls/throttleButton"));
  EXPECT_TRUE(mc.brakeButton.texture && mc.reverseButton.texture && mc.camFar && mc.camTop && mc.camNear);
  auto* rig = GameObject::find("cam")->getComponent<game::vehicle::CameraController>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(mc.cam.get(), rig);
  // During the countdown the rig holds the opening shot of the active track.
  runFor(1.0f);
  EXPECT_EQ(rig->transform().position(), GameObject::find("_staticCamPos")->transform().position());

  // The loading line is ready the moment a reload shows it: it is drawn in that same frame.
  lc.showLoadOverlay();
  ASSERT_TRUE(lc.simLoad->gameObject().activeInHierarchy());
  EXPECT_TRUE(lc.simLoad->button->enabled());
  EXPECT_EQ(lc.simLoad->button->text, "Loading…");
  EXPECT_GT(lc.simLoad->transform().position().z, lc.PauseDialog.Overlay->transform().position().z);
}

TEST_F(MissionInterfaceTest, TheControlsAppearAfterTheCountdownInsideTheScreenWithoutOverlaps) {
  struct Case {
    int width, height;
    int inputType;  // 2: arrows, 0: the wheel
    int mirror;
  };
  for (const Case& c : {Case{800, 480, 2, 0}, Case{1920, 1080, 2, 0}, Case{800, 480, 0, 1}, Case{1920, 1080, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " input " + std::to_string(c.inputType) +
                 " mirror " + std::to_string(c.mirror));
    IO::Settings::setInputHud(c.inputType);
    IO::Settings::setMirrorHud(c.mirror);
    loadMission(c.width, c.height);
    auto& mc = controls();
    EXPECT_FALSE(mc.enableControls);
    EXPECT_EQ(mc.throttleButton.texture->color.a, 0.0f);
    runCountdown();
    runFor(2.0f);  // the buttons take their size after one second, the camera buttons slide in
    EXPECT_TRUE(mc.enableControls);
    const float w = float(c.width);
    const float h = float(c.height);
    std::vector<std::pair<std::string, Rect>> placed;
    for (auto* b : {&mc.throttleButton, &mc.brakeButton, &mc.reverseButton, &mc.steerArrowLeft, &mc.steerArrowRight}) {
      if (!b->texture) continue;  // the arrows go with the wheel
      EXPECT_FLOAT_EQ(b->texture->color.a, 0.4f);
      placed.emplace_back(b->texture->gameObject().name(), b->texture->getScreenRect());
    }
    EXPECT_EQ(placed.size(), c.inputType == 2 ? 5u : 3u);
    if (c.inputType == 0) {
      // The area that grabs the wheel, from the top-left into screen pixels and cut to the screen.
      const Rect a = mc.wheelTouchArea;
      const float x0 = std::max(a.x, 0.0f), x1 = std::min(a.x + a.width, w);
      const float y0 = std::max(h - a.y - a.height, 0.0f), y1 = std::min(h - a.y, h);
      placed.emplace_back("wheel", Rect(x0, y0, x1 - x0, y1 - y0));
    }
    for (auto* b : {&mc.camFar, &mc.camTop, &mc.camNear}) {
      EXPECT_TRUE((*b)->isVisible);
      placed.emplace_back((*b)->gameObject().name(), (*b)->gameObject().getComponent<ScreenTexture>()->getScreenRect());
    }
    for (auto* hud : {&level().outHUD.Lives, &level().outHUD.Zones, &level().outHUD.Speedometer}) {
      placed.emplace_back((*hud)->gameObject().name(),
                          (*hud)->gameObject().getComponent<ScreenTexture>()->getScreenRect());
    }
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(inside(placed[i].second, w, h)) << placed[i].first;
      for (size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(overlaps(placed[i].second, placed[j].second)) << placed[i].first << " / " << placed[j].first;
      }
    }
  }
}

TEST_F(MissionInterfaceTest, TheCountdownPicturesGoOnceShownAndARestartBringsThemBack) {
  loadMission();
  std::vector<std::weak_ptr<engine::render::Texture>> pictures;
  for (size_t i = 1; i < level().StartCounter.size(); ++i) pictures.push_back(level().StartCounter[i]->texture);
  const std::weak_ptr<engine::render::Texture> cover = level().StartCounter[0]->texture;
  runCountdown();
  step(2);
  for (size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i].expired()) << "countdown picture " << i + 1;
  EXPECT_FALSE(cover.expired()) << "the cover stays: the dialogs fade it in again";

  pressKeyUp(engine::input::KeyCode::Escape);
  step();
  click(level().PauseDialog.Restart);
  step();
  ASSERT_EQ(level().StartCounter.size(), 5u);
  for (size_t i = 1; i < level().StartCounter.size(); ++i) {
    SCOPED_TRACE("countdown picture " + std::to_string(i));
    const auto& texture = level().StartCounter[i]->texture;
    ASSERT_NE(texture, nullptr);
    // Read again from its file, ready for its GPU copy.
    ASSERT_EQ(texture->pixels().size(), static_cast<size_t>(texture->width()) * texture->height() * 4);
    EXPECT_GT(texture->pixel(texture->width() / 2, texture->height() / 2).a, 0.0f);
  }
}

TEST_F(MissionInterfaceTest, PauseChoicesWorkByTaps) {
  // Continue: time runs again and the controls come back.
  loadMission();
  runCountdown();
  pressKeyUp(engine::input::KeyCode::Escape);
  step();
  LevelController::PauseDialogProps& pause = level().PauseDialog;
  ASSERT_TRUE(pause.active);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(shown(pause.Head) && shown(pause.Continue) && shown(pause.Restart) && shown(pause.Exit));
  EXPECT_TRUE(pause.Overlay->enabled());
  EXPECT_FALSE(controls().enableControls);
  for (const auto* a : {&pause.Continue, &pause.Restart, &pause.Exit}) {
    for (const auto* b : {&pause.Continue, &pause.Restart, &pause.Exit}) {
      if (a != b) {
        EXPECT_FALSE(overlaps(rectOf(*a), rectOf(*b)));
      }
    }
  }
  click(pause.Continue);
  step();
  EXPECT_FALSE(pause.active);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(shown(pause.Continue));
  EXPECT_FALSE(pause.Overlay->enabled());
  EXPECT_TRUE(controls().enableControls);

  // Restart: the scene loads again from the start.
  engine::core::Ref<LevelController> before = &level();
  pressKeyUp(engine::input::KeyCode::Escape);
  step();
  click(level().PauseDialog.Restart);
  step();
  EXPECT_FALSE(before);
  EXPECT_EQ(SceneManager::activeSceneName(), kScene);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_NE(GameObject::find("_logic"), nullptr);
  EXPECT_FALSE(level().levelHasStarted);

  // Exit: the menu loader.
  runCountdown();
  pressKeyUp(engine::input::KeyCode::Escape);
  step();
  click(level().PauseDialog.Exit);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionInterfaceTest, VictoryDialogShowsTheStarsOfTheRankOnSmallAndLargeScreens) {
  struct Case {
    int lives;  // of 6 on easy
    int rank;
    std::vector<const char*> stars;
    bool perfect;
  };
  const std::vector<Case> cases{{6, 4, {"StarA", "StarB", "StarC"}, true},
                                {4, 3, {"StarA", "StarB", "StarC"}, false},
                                {2, 2, {"StarA", "StarB"}, false},
                                {1, 1, {"StarB"}, false}};
  for (auto [w, h] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " rank " + std::to_string(c.rank));
      store_.clear();
      loadMission(w, h);
      runCountdown();
      level().lives = c.lives;
      level().zonesToComplete = 0;
      runFor(3.5f);
      LevelController& lc = level();
      ASSERT_TRUE(lc.FinishVictory.active);
      EXPECT_EQ(lc.determinedRank, c.rank);
      const auto& rank = *lc.FinishVictory.rankControl;
      for (const char* name : {"StarA", "StarB", "StarC"}) {
        const auto* star = GameObject::find(std::string("VictoryDialog/RankDisplay/") + name)->getComponent<ScreenTexture>();
        const bool wanted = std::find(c.stars.begin(), c.stars.end(), std::string(name)) != c.stars.end();
        EXPECT_EQ(star->enabled(), wanted) << name;
        if (!wanted) continue;
        const Rect r = star->getScreenRect();
        EXPECT_TRUE(inside(r, float(w), float(h))) << name;
        EXPECT_FALSE(overlaps(r, rectOf(lc.FinishVictory.Head))) << name;
        for (const auto* b : {&lc.FinishVictory.Restart, &lc.FinishVictory.Next, &lc.FinishVictory.Exit}) {
          EXPECT_FALSE(overlaps(r, rectOf(*b))) << name;
        }
      }
      EXPECT_EQ(rank.Perfect->enabled(), c.perfect);
      // Restart, Next and Exit stand side by side on the screen.
      for (const auto* a : {&lc.FinishVictory.Restart, &lc.FinishVictory.Next, &lc.FinishVictory.Exit}) {
        EXPECT_TRUE(shown(*a));
        EXPECT_TRUE(inside(rectOf(*a), float(w), float(h))) << (*a)->gameObject().name();
        for (const auto* b : {&lc.FinishVictory.Restart, &lc.FinishVictory.Next, &lc.FinishVictory.Exit}) {
          if (a != b) {
            EXPECT_FALSE(overlaps(rectOf(*a), rectOf(*b)));
          }
        }
      }
      // Lost lives are explained below the stars; a perfect run needs no note.
      if (c.perfect) {
        EXPECT_FALSE(lc.outHUD.Reason);
      } else {
        ASSERT_TRUE(lc.outHUD.Reason);
        EXPECT_EQ(lc.outHUD.Reason->textNode()->text, "You lost lives on the way.\n");
      }
    }
  }
}

// The siren button of a track's police car stands clear of the camera buttons above it, of the
// R button and of the pedals, on small and large screens.
TEST_F(MissionInterfaceTest, TheSirenButtonStandsClearOfTheOtherButtons) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    setScreen(w, h);
    select(4, 0, 1, 0);  // the sports coupe's first mission has a police car
    loadCarpark("Carpark_Rapid");
    runCountdown();
    runFor(1.5f);  // the buttons have slid in
    const auto sirens = world().findObjectsOfType<game::traffic::PoliceSiren>();
    ASSERT_EQ(sirens.size(), 1u);
    ASSERT_TRUE(sirens[0]->Button);
    const Rect siren = sirens[0]->Button->getComponent<ScreenTexture>()->getScreenRect();
    EXPECT_TRUE(inside(siren, float(w), float(h)));
    const auto& mc = controls();
    for (const auto& camera : {mc.camFar, mc.camTop, mc.camNear}) {
      ASSERT_TRUE(camera);
      EXPECT_FALSE(overlaps(siren, camera->getComponent<ScreenTexture>()->getScreenRect())) << camera->gameObject().name();
    }
    for (const auto* button : {&mc.reverseButton, &mc.brakeButton, &mc.throttleButton}) {
      ASSERT_TRUE(button->texture);
      EXPECT_FALSE(overlaps(siren, button->texture->getScreenRect())) << button->texture->gameObject().name();
    }
  }
}

// The clock and the gear stand beside the speedometer, clear of it, of each other and of the
// camera buttons under it, on small and large screens (the HD class's pictures are larger
// against the screen than the low-resolution ones).
TEST_F(MissionInterfaceTest, ClockAndGearStandBesideTheSpeedometer) {
  for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    loadMission(w, h);
    runCountdown();
    runFor(1.5f);  // the HUD has slid in
    const Rect speed = level().outHUD.Speedometer->getComponent<ScreenTexture>()->getScreenRect();
    const auto& mc = controls();
    std::vector<Rect> row;
    for (const char* path : {"MissionTimeReadout/Elapsed", "GearReadout/Gear"}) {
      GameObject* go = GameObject::find(path);
      ASSERT_NE(go, nullptr) << path;
      const auto* text = go->getComponent<engine::gui::ScreenText>();
      ASSERT_TRUE(text && text->enabled()) << path;
      const Rect r = text->getScreenRect();
      row.push_back(r);
      EXPECT_TRUE(inside(r, float(w), float(h))) << path;
      EXPECT_LE(r.xMax(), speed.xMin()) << path << " stands left of the speedometer";
      EXPECT_GT(r.xMax(), speed.xMin() - speed.width) << path << " close to it";
      EXPECT_NEAR(r.center().y, speed.center().y, 2.0f) << path << " on its middle line";
      for (const auto& cam : {mc.camFar, mc.camTop, mc.camNear}) {
        ASSERT_TRUE(cam);
        EXPECT_FALSE(overlaps(r, cam->getComponent<ScreenTexture>()->getScreenRect()))
            << path << " and " << cam->gameObject().name();
      }
    }
    EXPECT_LE(row[0].xMax(), row[1].xMin()) << "the clock stands left of the gear";
  }
}

TEST_F(MissionInterfaceTest, FailureDialogSpeaksThePlayersLanguage) {
  device_.setSystemLanguage("German");
  loadMission();
  runCountdown();
  level().lives = 0;
  runFor(2.0f);
  LevelController& lc = level();
  ASSERT_TRUE(lc.FinishFailed.active);
  EXPECT_EQ(lc.FinishFailed.Head->button->text, "Mission gescheitert");
  EXPECT_EQ(lc.FinishFailed.Restart->button->text, "Nochmal");
  ASSERT_TRUE(lc.outHUD.Reason);
  EXPECT_EQ(lc.outHUD.Reason->textNode()->text, "Keine Leben mehr übrig.\n");
  EXPECT_TRUE(lc.outHUD.Reason->isVisible);
}

}  // namespace
