// The rank display of the generated scene "Carpark_Common" (its victory dialog's RankDisplay,
// with the scene's pictures, clips and sounds): which stars come in when, the perfect badge and
// the announcements of newly available cars. The level run is held before its first frame, so
// that the display is driven by the test alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/animation.h"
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

// Calls callRankAnim() on the scene's RankControl, lets frames pass, and reads the result from the
// elements, clips, sounds, log and store. SetUp() notes where the stars and the badge stand before
// the first frame, then steps once so that the display can hide and size them. Ranks and markers
// written to the store before a call decide which cars it announces. Tests that try several cases
// repeat TearDown() and SetUp() themselves, which renews the pointers held here.
class RankControlTest : public parking::testing::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    select(1, 0, 1, 1);
    loadCarpark();
    level_ = &level();
    level_->setEnabled(false);
    GameObject* display = GameObject::find("VictoryDialog/RankDisplay");
    ASSERT_NE(display, nullptr);
    rank_ = display->getComponent<RankControl>();
    ASSERT_NE(rank_, nullptr);
    for (const auto* star : {&rank_->StarA, &rank_->StarB, &rank_->StarC}) {
      placed_.push_back((*star)->transform().position());
    }
    perfectAt_ = rank_->Perfect->transform().position();
    // Comes after the places are noted, so that they are the scene's own and not ones the display
    // has changed.
    step();
  }
  // Counts the starts of a sound, looked at once a frame.
  struct Starts {
    // Takes the present cue as its baseline, so earlier starts are not counted. It refers to the
    // source and must not outlive the scene, hence a new one for each case.
    explicit Starts(const engine::audio::AudioSource& s) : source(s), cue(s.cue()) {}
    void look() {
      // A changed cue with the source silent is a stop and is not counted. Two starts between
      // looks would count as one, so look() has to run every frame.
      if (source.cue() != cue && source.isPlaying()) ++count;
      cue = source.cue();
    }
    const engine::audio::AudioSource& source;
    uint32_t cue;
    uint32_t count = 0;
  };
  bool on(const RankControl::Element& e) { return e->enabled(); }
  bool playing(const RankControl::Element& e, const char* clipName) {
    return e->getComponent<Animation>()->isPlaying(clipName);
  }
  // Ranks missions 1 up to and including the given number; three missions at rank 3 make nine
  // stars.
  void rankEveryMission(const std::string& car, int theme, int missions, int rank) {
    for (int m = 1; m <= missions; ++m) IO::Ranking::setRank(car, theme, m, rank, 1);
  }

  game::mission::LevelController* level_ = nullptr;
  RankControl* rank_ = nullptr;
  // In the order A, B, C, so index 1 is the middle star.
  std::vector<Vector3> placed_;  // the stars' places in the scene
  Vector3 perfectAt_;
};

TEST_F(RankControlTest, StartHidesAndSizesTheElements) {
  for (const auto* e : {&rank_->StarA, &rank_->StarB, &rank_->StarC, &rank_->Perfect, &rank_->PerfectEffect,
                        &rank_->UnlockCar}) {
    EXPECT_FALSE(on(*e));
  }
  auto size = [](const std::shared_ptr<engine::render::Texture>& t) {
    return engine::core::Vector2(static_cast<float>(t->width()), static_cast<float>(t->height()));
  };
  const auto star = size(rank_->StarLD), perfect = size(rank_->PerfectLD), banner = size(rank_->UnlockCarLD);
  // Centred on the element's position: a picture 100 by 80 gives the inset (-50, -40, 100, 80).
  EXPECT_EQ(rank_->StarA->pixelInset, engine::core::Rect(-star.x / 2, -star.y / 2, star.x, star.y));
  EXPECT_EQ(rank_->Perfect->pixelInset, engine::core::Rect(-perfect.x / 2, -perfect.y / 2, perfect.x, perfect.y));
  // Centred across, with its far edge at 720 in height: a banner 100 high starts at 620.
  EXPECT_EQ(rank_->UnlockCar->pixelInset, engine::core::Rect(-banner.x / 2, 720 - banner.y, banner.x, banner.y));
  // The flash has no size until it is shown; the perfect rank gives it one.
  EXPECT_EQ(rank_->PerfectEffect->pixelInset, engine::core::Rect(0, 0, 0, 0));
  EXPECT_FALSE(rank_->hd);
}

TEST_F(RankControlTest, StarsComeInOneAfterTheOtherByRank) {
  struct Case {
    int rank;
    bool a, b, c;
    uint32_t starSounds, perfectSounds;
  };
  // A lone star uses the middle element, B, and rank 0 still earns it. Ranks above 4 behave as 4,
  // which adds the badge and its sound to the three stars.
  const Case cases[] = {{0, false, true, false, 1, 0}, {1, false, true, false, 1, 0}, {2, true, true, false, 2, 0},
                        {3, true, true, true, 3, 0},   {4, true, true, true, 3, 1},   {9, true, true, true, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    // The framework sets up once for the whole test, so each rank gets its fresh scene here;
    // elements left on by the rank before would spoil the checks.
    TearDown();
    SetUp();
    // The scene's sounds are short: a cue that leaves the sound playing is a start.
    Starts star(*rank_->AudioStar), perfect(*rank_->AudioPerfect);
    // Called after the counters are made, because the first star and its sound start within this
    // call, before any frame has passed.
    rank_->callRankAnim(c.rank);
    EXPECT_TRUE(on(c.a ? rank_->StarA : rank_->StarB));
    star.look();
    perfect.look();
    for (int frame = 0; frame < 120; ++frame) {
      step();
      star.look();
      perfect.look();
    }
    EXPECT_EQ(on(rank_->StarA), c.a);
    EXPECT_EQ(on(rank_->StarB), c.b);
    EXPECT_EQ(on(rank_->StarC), c.c);
    for (const auto* s : {&rank_->StarA, &rank_->StarB, &rank_->StarC}) {
      if (on(*s)) {
        EXPECT_TRUE(playing(*s, "rank_star_idle_ld"));
      }
    }
    EXPECT_EQ(star.count, c.starSounds);
    EXPECT_EQ(perfect.count, c.perfectSounds);
    EXPECT_EQ(on(rank_->Perfect), c.perfectSounds == 1);
  }
}

TEST_F(RankControlTest, ThreeStarsAreSpacedByThreeTenths) {
  // Star A starts at 0 s, B is on by 0.32 s and C by 0.62 s. A is still coming in at 0.62 s and
  // idles by 1.24 s.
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
  // Round the middle star's place, closer together than the three stand.
  const Vector3 a = rank_->StarA->transform().position();
  const Vector3 b = rank_->StarB->transform().position();
  // With the middle at 0.5, a pair at 0.45 and 0.55 passes. The checks below also keep A on the
  // left.
  EXPECT_NEAR((a.x + b.x) / 2, placed_[1].x, 1e-5f);
  EXPECT_LT(b.x - a.x, placed_[2].x - placed_[0].x);
  EXPECT_GT(b.x - a.x, 0.0f);
  for (const Vector3& star : {a, b}) {
    EXPECT_FLOAT_EQ(star.y, placed_[1].y);
    EXPECT_FLOAT_EQ(star.z, placed_[1].z);
  }
}

TEST_F(RankControlTest, PerfectRankFlashesAndShakesTheBadge) {
  // Times from this call: no flash at 0.6 s, flash at 1.05 s, badge still off at 1.45 s and on at
  // 1.75 s, flash partly faded at 3.25 s and gone at 5.25 s.
  rank_->callRankAnim(4);
  runFor(0.6f);
  EXPECT_FALSE(on(rank_->PerfectEffect));
  runFor(0.45f);
  EXPECT_TRUE(on(rank_->PerfectEffect));
  ASSERT_TRUE(rank_->PerfectEffect->texture);
  const std::string picture = rank_->PerfectEffect->texture->name();
  // Held weakly, as a shared pointer here would itself keep the picture alive and expired() could
  // never be true.
  const std::weak_ptr<engine::render::Texture> shown = rank_->PerfectEffect->texture;
  EXPECT_GT(rank_->PerfectEffect->pixelInset.width, 1280.0f);
  EXPECT_NEAR(rank_->PerfectEffect->pixelInset.x, -rank_->PerfectEffect->pixelInset.width / 2, 1e-3f);
  runFor(0.4f);
  EXPECT_FALSE(on(rank_->Perfect));
  runFor(0.3f);
  EXPECT_TRUE(on(rank_->Perfect));
  EXPECT_TRUE(rank_->Perfect->getComponent<Animation>()->isPlaying());
  runFor(1.5f);
  EXPECT_LT(rank_->PerfectEffect->color.a, 0.65f);
  // Compared exactly: the shaking has to put the badge back on its stored place without a leftover
  // offset.
  EXPECT_EQ(rank_->Perfect->transform().position(), perfectAt_);

  // Faded out, the flash lets its picture go; a second flash loads it again.
  runFor(2.0f);
  EXPECT_FALSE(on(rank_->PerfectEffect));
  EXPECT_TRUE(shown.expired());
  rank_->callRankAnim(4);
  runFor(1.05f);
  EXPECT_TRUE(on(rank_->PerfectEffect));
  ASSERT_TRUE(rank_->PerfectEffect->texture);
  EXPECT_EQ(rank_->PerfectEffect->texture->name(), picture);
  // Four bytes for each pixel, so the picture loaded again must have its full pixel data and not
  // just its name.
  EXPECT_EQ(rank_->PerfectEffect->texture->pixels().size(),
            static_cast<size_t>(rank_->PerfectEffect->texture->width()) * rank_->PerfectEffect->texture->height() * 4);
}

TEST_F(RankControlTest, NewlyAvailableCarIsAnnouncedOnce) {
  rankEveryMission("Common", 0, 3, 3);
  engine::core::LogCapture log;
  // Shown beforehand, so that finding it hidden later is the work of the announcement.
  level_->outHUD.Reason->blendInstant(true);
  rank_->callRankAnim(3);
  runFor(1.5f);
  EXPECT_EQ(log.count("Cargo UNLOCKED!"), 1);
  EXPECT_TRUE(store_.hasKey("CargoE"));
  // The default of 7 tells a stored 0 from a missing key.
  EXPECT_EQ(store_.getInt("CargoE", 7), 0);
  EXPECT_EQ(countObjects("unlocked_car_cargo(Clone)"), 1);
  EXPECT_TRUE(on(rank_->UnlockCar));
  EXPECT_TRUE(rank_->UnlockCar->getComponent<Animation>()->isPlaying());
  EXPECT_FALSE(level_->outHUD.Reason->isVisible);

  // The key left by the first call marks the car as announced. The log capture spans both calls,
  // so a count still at 1 means that nothing was added.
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
    // The store is emptied between the two calls so that ranks and markers of the case before do
    // not reach the new scene.
    TearDown();
    for (const auto& [key, value] : store_.all()) store_.deleteKey(key);
    SetUp();
    rankEveryMission("Common", 0, 18, 3);
    rankEveryMission("Strong", 0, 4, 3);
    // A marker works by its presence; 0 is also the value an announcement leaves.
    for (const std::string& key : c.markers) store_.setInt(key, 0);
    IO::State::setLoadCar(c.played);
    engine::core::LogCapture log;
    rank_->callRankAnim(1);
    runFor(1.0f);
    std::string announced;
    for (const char* car : {"Cargo", "Strong", "Rapid", "Law", "Bolt"}) {
      // A car logged twice is left out and fails the comparison. The names follow the order of
      // this list, not the order in which they were announced.
      if (log.count(std::string(car) + " UNLOCKED!") == 1) announced += (announced.empty() ? "" : " ") + std::string(car);
    }
    EXPECT_EQ(announced, c.expected);
  }
}

TEST_F(RankControlTest, CarsAnnouncedTogetherStandOneBelowTheOther) {
  // 18 and 2 missions at three stars give 54 and 6, together 60 stars, enough for both cars at
  // once.
  rankEveryMission("Common", 0, 18, 3);
  rankEveryMission("Cargo", 0, 2, 3);
  rank_->callRankAnim(1);
  runFor(1.0f);
  GameObject* cargo = GameObject::find("unlocked_car_cargo(Clone)");
  GameObject* bolt = GameObject::find("unlocked_car_bolt(Clone)");
  ASSERT_TRUE(cargo && bolt);
  auto* picture = bolt->getComponent<ScreenTexture>();
  // The step down is the picture's height as a share of 720 plus a gap of 0.01: a picture 72 high
  // gives 0.1 + 0.01 = 0.11.
  EXPECT_NEAR(cargo->transform().position().y - bolt->transform().position().y,
              picture->pixelInset.height / 720.0f + 0.01f, 1e-4f);
}

TEST_F(RankControlTest, TwelveSecretCardsAnnounceLaw) {
  // Written after the display has started, so the count has to be read when the rank is shown. No
  // mission is ranked here, which leaves the cards as the reason for the announcement.
  store_.setInt("sys_sct", 12);
  IO::State::setLoadCar(2);
  engine::core::LogCapture log;
  rank_->callRankAnim(1);
  runFor(1.0f);
  EXPECT_EQ(log.count("Law UNLOCKED!"), 1);
  EXPECT_EQ(countObjects("unlocked_car_law(Clone)"), 1);
}

}  // namespace
