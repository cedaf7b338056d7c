// The rank display: which stars come in when, with which clips and sounds, the perfect badge and
// the announcements of newly available cars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "engine/render/texture.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"
#include "game/mission/rank_control.h"
#include "game/ui/hud_element.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::gui::ScreenTexture;
using engine::render::Animation;
using game::data::IO;
using game::mission::RankControl;

std::shared_ptr<engine::render::AnimationClip> clip(const std::string& name) {
  auto c = std::make_shared<engine::render::AnimationClip>(name);
  c->setLength(5.0f);
  return c;
}

class RankControlTest : public parking::testing::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    auto* logic = GameObject::create("_logic");
    level_ = logic->addComponent<game::mission::LevelController>();
    level_->setEnabled(false);
    auto* reason = GameObject::create("Reason");
    reason->addComponent<ScreenTexture>();
    level_->outHUD.Reason = reason->addComponent<game::ui::HudElement>();
    auto* go = GameObject::create("Rank");
    rank_ = go->addComponent<RankControl>();
    rank_->StarA = star("StarA", {0.35f, 0.5f, 6});
    rank_->StarB = star("StarB", {0.5f, 0.5f, 6});
    rank_->StarC = star("StarC", {0.65f, 0.5f, 6});
    rank_->Perfect = element("Perfect", "rank_perfect_in");
    rank_->PerfectEffect = element("PerfectFlash", "");
    rank_->UnlockCar = element("Banner", "unlock_car_in");
    rank_->StarLD = engine::render::Texture::solid(128, 128, engine::core::Color::white());
    rank_->PerfectLD = engine::render::Texture::solid(220, 90, engine::core::Color::white());
    rank_->UnlockCarLD = engine::render::Texture::solid(480, 110, engine::core::Color::white());
    rank_->AudioStar = sound("StarSound");
    rank_->AudioPerfect = sound("PerfectSound");
    IO::State::setLoadCar(1);
    step();
  }
  RankControl::Element element(const std::string& name, const std::string& defaultClip) {
    auto* go = GameObject::create(name);
    auto* e = go->addComponent<ScreenTexture>();
    if (!defaultClip.empty()) {
      auto* player = go->addComponent<Animation>();
      player->playAutomatically = false;
      player->clip = clip(defaultClip);
    }
    return e;
  }
  RankControl::Element star(const std::string& name, Vector3 at) {
    auto* go = GameObject::create(name);
    go->transform().setPosition(at);
    auto* e = go->addComponent<ScreenTexture>();
    auto* player = go->addComponent<Animation>();
    player->playAutomatically = false;
    for (const char* n : {"rank_star_in_ld", "rank_star_idle_ld", "rank_star_in_hd", "rank_star_idle_hd"}) {
      player->addClip(clip(n));
    }
    return e;
  }
  engine::core::Ref<engine::audio::AudioSource> sound(const std::string& name) {
    // Longer than the frames a test runs, so that every cue is a start and none an ending.
    static const auto c = engine::audio::AudioClip::create(name, std::vector<float>(22050 * 4, 0.0f), 1, 22050);
    auto* s = GameObject::create(name)->addComponent<engine::audio::AudioSource>();
    s->clip = c;
    s->playOnAwake = false;
    return s;
  }
  bool on(const RankControl::Element& e) { return e->enabled(); }
  bool playing(const RankControl::Element& e, const char* clipName) {
    return e->getComponent<Animation>()->isPlaying(clipName);
  }
  void rankEveryMission(const std::string& car, int theme, int missions, int rank) {
    for (int m = 1; m <= missions; ++m) IO::Ranking::setRank(car, theme, m, rank, 1);
  }

  game::mission::LevelController* level_ = nullptr;
  RankControl* rank_ = nullptr;
};

TEST_F(RankControlTest, StartHidesAndSizesTheElements) {
  for (const auto* e : {&rank_->StarA, &rank_->StarB, &rank_->StarC, &rank_->Perfect, &rank_->PerfectEffect,
                        &rank_->UnlockCar}) {
    EXPECT_FALSE(on(*e));
  }
  EXPECT_EQ(rank_->StarA->pixelInset, engine::core::Rect(-64, -64, 128, 128));
  EXPECT_EQ(rank_->Perfect->pixelInset, engine::core::Rect(-110, -45, 220, 90));
  EXPECT_EQ(rank_->UnlockCar->pixelInset, engine::core::Rect(-240, 720 - 110, 480, 110));
  EXPECT_EQ(rank_->PerfectEffect->pixelInset, engine::core::Rect(0, 0, 0, 0));
  EXPECT_FALSE(rank_->hd);
}

TEST_F(RankControlTest, StarsComeInOneAfterTheOtherByRank) {
  struct Case {
    int rank;
    bool a, b, c;
    uint32_t starSounds, perfectSounds;
  };
  const Case cases[] = {{0, false, true, false, 1, 0}, {1, false, true, false, 1, 0}, {2, true, true, false, 2, 0},
                        {3, true, true, true, 3, 0},   {4, true, true, true, 3, 1},   {9, true, true, true, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    TearDown();
    SetUp();
    const uint32_t star0 = rank_->AudioStar->cue();
    const uint32_t perfect0 = rank_->AudioPerfect->cue();
    rank_->callRankAnim(c.rank);
    EXPECT_TRUE(on(c.a ? rank_->StarA : rank_->StarB));
    runFor(2.0f);
    EXPECT_EQ(on(rank_->StarA), c.a);
    EXPECT_EQ(on(rank_->StarB), c.b);
    EXPECT_EQ(on(rank_->StarC), c.c);
    for (const auto* s : {&rank_->StarA, &rank_->StarB, &rank_->StarC}) {
      if (on(*s)) {
        EXPECT_TRUE(playing(*s, "rank_star_idle_ld"));
      }
    }
    EXPECT_EQ(rank_->AudioStar->cue() - star0, c.starSounds);
    EXPECT_EQ(rank_->AudioPerfect->cue() - perfect0, c.perfectSounds);
    EXPECT_EQ(on(rank_->Perfect), c.perfectSounds == 1);
  }
}

TEST_F(RankControlTest, ThreeStarsAreSpacedByThreeTenths) {
  rank_->callRankAnim(3);
  EXPECT_TRUE(playing(rank_->StarA, "rank_star_in_ld"));
  EXPECT_FALSE(on(rank_->StarB));
  runFor(0.32f);
  EXPECT_TRUE(on(rank_->StarB));
  EXPECT_FALSE(on(rank_->StarC));
  runFor(0.3f);
  EXPECT_TRUE(playing(rank_->StarC, "rank_star_in_ld"));
  EXPECT_FALSE(playing(rank_->StarA, "rank_star_idle_ld"));
  runFor(0.62f);
  EXPECT_TRUE(playing(rank_->StarA, "rank_star_idle_ld"));
}

TEST_F(RankControlTest, TwoStarsStandAsACentredPair) {
  rank_->callRankAnim(2);
  runFor(1.0f);
  EXPECT_EQ(rank_->StarA->transform().position(), Vector3(0.425f, 0.5f, 6.0f));
  EXPECT_EQ(rank_->StarB->transform().position(), Vector3(0.575f, 0.5f, 6.0f));
}

TEST_F(RankControlTest, PerfectRankFlashesAndShakesTheBadge) {
  rank_->callRankAnim(4);
  runFor(0.6f);
  EXPECT_FALSE(on(rank_->PerfectEffect));
  runFor(0.45f);
  EXPECT_TRUE(on(rank_->PerfectEffect));
  EXPECT_GT(rank_->PerfectEffect->pixelInset.width, 1280.0f);
  EXPECT_NEAR(rank_->PerfectEffect->pixelInset.x, -rank_->PerfectEffect->pixelInset.width / 2, 1e-3f);
  runFor(0.4f);
  EXPECT_FALSE(on(rank_->Perfect));
  runFor(0.3f);
  EXPECT_TRUE(on(rank_->Perfect));
  EXPECT_TRUE(rank_->Perfect->getComponent<Animation>()->isPlaying());
  runFor(1.5f);
  EXPECT_LT(rank_->PerfectEffect->color.a, 0.65f);
  EXPECT_EQ(rank_->Perfect->transform().position(), Vector3(0, 0, 0));
}

TEST_F(RankControlTest, NewlyAvailableCarIsAnnouncedOnce) {
  rankEveryMission("Common", 0, 3, 3);
  engine::core::LogCapture log;
  level_->outHUD.Reason->blendInstant(true);
  rank_->callRankAnim(3);
  runFor(1.5f);
  EXPECT_EQ(log.count("Cargo UNLOCKED!"), 1);
  EXPECT_TRUE(store_.hasKey("CargoE"));
  EXPECT_EQ(store_.getInt("CargoE", 7), 0);
  EXPECT_EQ(countObjects("unlocked_car_cargo(Clone)"), 1);
  EXPECT_TRUE(on(rank_->UnlockCar));
  EXPECT_TRUE(rank_->UnlockCar->getComponent<Animation>()->isPlaying());
  EXPECT_FALSE(level_->outHUD.Reason->isVisible);

  rank_->callRankAnim(3);
  runFor(1.5f);
  EXPECT_EQ(log.count("Cargo UNLOCKED!"), 1);
  EXPECT_EQ(countObjects("unlocked_car_cargo(Clone)"), 1);
}

TEST_F(RankControlTest, AnnouncementsNeedTheirCarTheirConditionAndNoMarker) {
  struct Case {
    int played;
    std::vector<std::string> markers;
    const char* expected;
  };
  // Common fully ranked (54 stars) and four Strong missions (12 stars): 66 stars in all.
  const Case cases[] = {{1, {}, "Cargo Bolt"}, {3, {}, "Rapid Bolt"}, {2, {}, "Bolt"}, {3, {"RapidE", "BoltE"}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TearDown();
    for (const auto& [key, value] : store_.all()) store_.deleteKey(key);
    SetUp();
    rankEveryMission("Common", 0, 18, 3);
    rankEveryMission("Strong", 0, 4, 3);
    for (const std::string& key : c.markers) store_.setInt(key, 0);
    IO::State::setLoadCar(c.played);
    engine::core::LogCapture log;
    rank_->callRankAnim(1);
    runFor(1.0f);
    std::string announced;
    for (const char* car : {"Cargo", "Strong", "Rapid", "Law", "Bolt"}) {
      if (log.count(std::string(car) + " UNLOCKED!") == 1) announced += (announced.empty() ? "" : " ") + std::string(car);
    }
    EXPECT_EQ(announced, c.expected);
  }
}

TEST_F(RankControlTest, CarsAnnouncedTogetherStandOneBelowTheOther) {
  rankEveryMission("Common", 0, 18, 3);
  rankEveryMission("Cargo", 0, 2, 3);
  rank_->callRankAnim(1);
  runFor(1.0f);
  GameObject* cargo = GameObject::find("unlocked_car_cargo(Clone)");
  GameObject* bolt = GameObject::find("unlocked_car_bolt(Clone)");
  ASSERT_TRUE(cargo && bolt);
  auto* picture = bolt->getComponent<ScreenTexture>();
  EXPECT_NEAR(cargo->transform().position().y - bolt->transform().position().y,
              picture->pixelInset.height / 720.0f + 0.01f, 1e-4f);
}

TEST_F(RankControlTest, TwelveSecretCardsAnnounceLaw) {
  store_.setInt("sys_sct", 12);
  IO::State::setLoadCar(2);
  engine::core::LogCapture log;
  rank_->callRankAnim(1);
  runFor(1.0f);
  EXPECT_EQ(log.count("Law UNLOCKED!"), 1);
  EXPECT_EQ(countObjects("unlocked_car_law(Clone)"), 1);
}

}  // namespace
