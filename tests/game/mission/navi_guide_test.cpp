// The navigation guide of the generated scene "Carpark_Common", with the real car: the lead-in
// arrow, the cleared, U-turn and match hints with their timings and sounds, the arrow that comes
// up when the zone lies off the view, and the drawing with the scene's ring and arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/mathf.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "game/mission/navi_guide.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::input::KeyCode;
using game::mission::GuideStateCollection;
using game::mission::NaviGuide;
using game::mission::ZoneID;
using State = GuideStateCollection;

class NaviGuideTest : public parking::testing::MissionFixture {
 protected:
  // Mission 8: two gates ahead of the car, so that no parking zone writes hints.
  void start() {
    select(1, 0, 8, 1);
    loadCarpark();
    runCountdown();
  }
  // Puts the car `back` metres behind the first gate, turned by `turn` degrees from its way.
  void placeBehindGate(float back, float turn) {
    const auto& gate = zone(1)->transform();
    placeCar(gate.position() - gate.forward() * back, gate.eulerAngles().y + turn);
  }
  NaviGuide& guide() { return *level().nguide; }
  uint32_t feedbackPlays() { return guide().feedback->cue(); }
  // Runs frames until the state changes; the seconds it took.
  float timeIn(State s, float limit = 12.0f) {
    float t = 0.0f;
    while (guide().state == s && t < limit) {
      step();
      t += 1.0f / 60.0f;
    }
    return t;
  }
  // The quads of one frame drawn with a texture.
  std::vector<engine::render::Quad2D> drawnWith(const std::shared_ptr<engine::render::Texture>& texture) {
    engine::render::DrawList2D::current().clear();
    step();
    std::vector<engine::render::Quad2D> out;
    for (const auto& q : engine::render::DrawList2D::current().quads()) {
      if (q.texture == texture) out.push_back(q);
    }
    return out;
  }
};

// The scene counts 3, 2, 1 and GO; the arrow follows just after.
TEST_F(NaviGuideTest, LeadInArrowComesAfterTheCountdownForFourSeconds) {
  start();
  EXPECT_EQ(guide().state, State::Invisible);
  const uint32_t before = feedbackPlays();
  EXPECT_LT(timeIn(State::Invisible, 2.0f), 0.3f);
  ASSERT_EQ(guide().state, State::Next);
  step();
  EXPECT_TRUE(guide().GuideElement.Next->enabled());
  EXPECT_FLOAT_EQ(guide().feedback->volume, 0.15f);
  EXPECT_EQ(feedbackPlays(), before + 1);
  EXPECT_NEAR(timeIn(State::Next) + 1.0f / 60.0f, 4.0f, 0.1f);
  EXPECT_EQ(guide().state, State::Invisible);
  step();
  EXPECT_FALSE(guide().GuideElement.Next->enabled());
}

TEST_F(NaviGuideTest, ClearedSignShowsForOneSecondThenTheArrowForFour) {
  start();
  runFor(6.0f);
  placeBehindGate(0.0f, 0.0f);
  step(2);
  ASSERT_EQ(guide().state, State::Cleared);
  step();
  EXPECT_TRUE(guide().GuideElement.Cleared->enabled());
  EXPECT_NEAR(timeIn(State::Cleared), 1.0f, 0.05f);
  EXPECT_EQ(guide().state, State::Next);
  EXPECT_NEAR(timeIn(State::Next), 4.0f, 0.1f);
  EXPECT_EQ(guide().state, State::Invisible);
}

TEST_F(NaviGuideTest, UTurnHintLastsThreeSeconds) {
  start();
  runFor(10.0f);
  guide().state = State::uTurn;
  EXPECT_NEAR(timeIn(State::uTurn), 3.0f, 0.05f);
  EXPECT_EQ(guide().state, State::Invisible);
}

TEST_F(NaviGuideTest, ZoneOffTheViewBringsTheArrowUntilTheCarTurnsBack) {
  start();
  runFor(10.0f);
  ASSERT_EQ(guide().state, State::Invisible);
  const uint32_t before = feedbackPlays();
  // The view is the scene's camera rig, which swings round behind the car.
  placeBehindGate(10.0f, -90.0f);
  runFor(3.0f);
  EXPECT_NEAR(guide().deviationAngle(), 90.0f, 1.0f);
  EXPECT_EQ(guide().state, State::Next);
  EXPECT_GT(feedbackPlays(), before);
  runFor(6.0f);
  EXPECT_EQ(guide().state, State::Next);
  placeBehindGate(10.0f, -30.0f);
  runFor(3.0f);
  EXPECT_EQ(guide().state, State::Invisible);
}

TEST_F(NaviGuideTest, SameHintAgainAfterInvisibleIsSilent) {
  start();
  runFor(10.0f);
  const uint32_t feedback = feedbackPlays();
  const uint32_t wait = guide().audWait->cue();
  guide().state = State::Match;
  step();
  EXPECT_EQ(feedbackPlays(), feedback + 1);
  guide().state = State::Invisible;
  step();
  guide().state = State::Match;
  step();
  EXPECT_EQ(feedbackPlays(), feedback + 1);
  guide().state = State::Wait;
  step();
  EXPECT_EQ(guide().audWait->cue(), wait + 1);
  EXPECT_EQ(feedbackPlays(), feedback + 1);
}

TEST_F(NaviGuideTest, ArrowIsDrawnTurnedTowardsTheZone) {
  start();
  runFor(1.2f);
  placeBehindGate(10.0f, -90.0f);
  runFor(3.0f);  // the camera rig swings round behind the car
  auto quads = drawnWith(guide().arrow);
  ASSERT_EQ(quads.size(), 1u);
  const auto& q = quads[0];
  EXPECT_FLOAT_EQ(q.rect.width, static_cast<float>(guide().circle->width()));  // the ring's place
  EXPECT_FLOAT_EQ(q.rect.height, static_cast<float>(guide().circle->height()));
  EXPECT_EQ(q.color, engine::core::Color::white());
  const engine::core::Vector2 c = q.rect.center();
  const Vector3 centre = q.transform.multiplyPoint3x4({c.x, c.y, 0});
  EXPECT_NEAR(centre.x, c.x, 1e-2f);
  EXPECT_NEAR(centre.y, c.y, 1e-2f);
  const Vector3 side = q.transform.multiplyPoint3x4({c.x + 10.0f, c.y, 0});
  EXPECT_NEAR(std::fabs(side.x - c.x), 0.0f, 0.2f);
  EXPECT_NEAR(std::fabs(side.y - c.y), 10.0f, 0.2f);
  EXPECT_NEAR(c.x, 640.0f, 1e-3f);
  EXPECT_NEAR(c.y, 720.0f - 0.46f * 720.0f, 1e-3f);
}

TEST_F(NaviGuideTest, RingTurnsBehindTheWaitSignAndNothingShowsWhilePaused) {
  start();
  runFor(10.0f);
  guide().state = State::Wait;
  runFor(0.2f);
  auto quads = drawnWith(guide().circle);
  ASSERT_EQ(quads.size(), 1u);
  const float lerp = guide().lerp;
  const engine::core::Color expected = guide().GuideElement.WaitCol * lerp;
  EXPECT_NEAR(quads[0].color.a, expected.a, 1e-4f);
  EXPECT_NEAR(quads[0].color.b, expected.b, 1e-4f);

  ASSERT_TRUE(guide().GuideElement.Wait->enabled());
  pressKeyUp(KeyCode::Escape);
  EXPECT_TRUE(drawnWith(guide().circle).empty());
  EXPECT_TRUE(drawnWith(guide().arrow).empty());
  EXPECT_FALSE(guide().GuideElement.Wait->enabled()) << "the sign goes with the HUD";
  pressKeyUp(KeyCode::Escape);
  runFor(0.6f);
  EXPECT_EQ(guide().state, State::Wait);
  EXPECT_TRUE(guide().GuideElement.Wait->enabled()) << "and comes back with it";
}

TEST_F(NaviGuideTest, GuideStaysInvisibleOnceTheMissionHasFinished) {
  start();
  runFor(1.2f);
  level().lives = 0;
  step(2);
  EXPECT_EQ(guide().state, State::Invisible);
  guide().state = State::Match;
  step();
  EXPECT_EQ(guide().state, State::Invisible);
  EXPECT_TRUE(drawnWith(guide().arrow).empty());
}

}  // namespace
