// Secret cards in the generated scene "Carpark_Common" with the real car: missions 8, 12 and 16
// hold cards 1, 2 and 3 in a gate of their track. The store lives across the runs of a test, as
// the device's store does across missions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"
#include "game/cards/secret_card_controller.h"
#include "game/data/io.h"
#include "engine/render/draw_list_2d.h"
#include "game/mission/level_controller.h"
#include "game/mission/navi_guide.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Ref;
using game::cards::SecretCardController;
using game::data::IO;

class SecretCardsTest : public parking::testing::MissionFixture {
 protected:
  // A new run of a Common mission, through its countdown; the card of its track.
  SecretCardController* enter(int mission, int card) {
    restart();
    select(1, 0, mission, 1);
    loadCarpark();
    runCountdown();
    step();
    GameObject* go = GameObject::find("Tracks/M" + std::to_string(mission) + "/card_" + std::to_string(card));
    return go ? go->getComponent<SecretCardController>() : nullptr;
  }
  // Drives the car onto the card (the body's place is what counts) and lets a frame pass.
  void pickUp(SecretCardController& card) {
    ASSERT_FALSE(card.collected);
    placeCar(card.transform().position(), 0.0f);
    step(2);
    ASSERT_TRUE(card.collected);
  }
  void fail() {
    level().lives = 0;
    for (int i = 0; i < 300 && !level().FinishFailed.active; ++i) step();
    ASSERT_TRUE(level().FinishFailed.active);
    step(2);
  }
  void win() {
    level().currentZoneID = level().zonesTotal + 1;
    level().zonesToComplete = 0;
    for (int i = 0; i < 300 && !level().FinishVictory.active; ++i) step();
    ASSERT_TRUE(level().FinishVictory.active);
    step(2);
  }
  bool shown(const std::string& effect) { return countObjects(effect + "(Clone)") == 1; }
  // The guide's arrow and ring in one frame's screen pictures.
  int guideQuads() {
    const game::mission::NaviGuide& guide = *level().nguide;
    engine::render::DrawList2D::current().clear();
    step();
    int n = 0;
    for (const auto& q : engine::render::DrawList2D::current().quads()) {
      if (q.texture && (q.texture == guide.arrow || q.texture == guide.circle)) ++n;
    }
    return n;
  }
};

TEST_F(SecretCardsTest, CardPickedUpIsLostWithAFailedMissionAndLiesThereAgain) {
  SecretCardController* card = enter(8, 1);
  ASSERT_NE(card, nullptr) << "mission 8 holds card 1";
  EXPECT_NE(card->transform().find("card"), nullptr);
  // Still some way off: nothing happens.
  placeCar(card->transform().position() + engine::core::Vector3{0, 0, 2.6f}, 0.0f);
  step(2);
  EXPECT_FALSE(card->collected);
  pickUp(*card);
  step();
  EXPECT_EQ(card->transform().find("card"), nullptr);
  EXPECT_EQ(card->transform().find("card_glow"), nullptr);
  EXPECT_TRUE(shown("gui_card_collected"));
  fail();
  EXPECT_TRUE(card->ended);
  EXPECT_TRUE(shown("gui_card_failed"));
  EXPECT_FALSE(shown("gui_card_success"));
  EXPECT_FALSE(store_.hasKey("sys_sct"));
  EXPECT_FALSE(store_.hasKey("sys_scc_1"));

  card = enter(8, 1);
  ASSERT_NE(card, nullptr) << "the card lies in the track again";
  EXPECT_FALSE(card->collected);
}

TEST_F(SecretCardsTest, CardOfAWonMissionCountsOnceAndNeverComesBack) {
  SecretCardController* card = enter(8, 1);
  ASSERT_NE(card, nullptr);
  pickUp(*card);
  win();
  EXPECT_TRUE(shown("gui_card_success"));
  EXPECT_FALSE(shown("gui_card_failed"));
  EXPECT_EQ(store_.getInt("sys_sct"), 1);
  ASSERT_TRUE(store_.hasKey("sys_scc_1"));
  EXPECT_EQ(store_.getInt("sys_scc_1"), 1 - 1);
  const auto* notice = GameObject::find("gui_card_success(Clone)")->getComponentInChildren<engine::gui::ScreenTexture>();
  ASSERT_NE(notice, nullptr);
  const std::weak_ptr<engine::render::Texture> picture = notice->texture;
  ASSERT_FALSE(picture.expired());
  // The dialog stays: the count is written once.
  step(30);
  EXPECT_EQ(store_.getInt("sys_sct"), 1);
  // The notices go after a few seconds (the explanation of this first card last), and their
  // pictures with them.
  step(400);
  EXPECT_FALSE(shown("gui_card_success"));
  EXPECT_FALSE(shown("gui_card_description"));
  EXPECT_TRUE(picture.expired());

  EXPECT_EQ(enter(8, 1), nullptr) << "a counted card is gone as soon as the scene starts";
  EXPECT_EQ(countObjects("card_1"), 0);
  // Another track's card still lies there and counts on from the stored number.
  card = enter(12, 2);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->totalCards, 1);
  pickUp(*card);
  win();
  EXPECT_EQ(store_.getInt("sys_sct"), 2);
}

TEST_F(SecretCardsTest, TheExplanationShowsSixSecondsWithTheFirstCardOnly) {
  SecretCardController* card = enter(8, 1);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->firstCard);
  pickUp(*card);
  EXPECT_TRUE(shown("gui_card_description"));
  runFor(5.5f);
  EXPECT_TRUE(shown("gui_card_description"));
  EXPECT_FALSE(store_.hasKey("sys_scdesc"));
  runFor(1.0f);
  EXPECT_FALSE(shown("gui_card_description"));
  EXPECT_EQ(store_.getInt("sys_scdesc"), 1);
  EXPECT_FALSE(card->firstCard);

  // The mission was not won; the next card, in any track, explains nothing.
  card = enter(12, 2);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->firstCard);
  pickUp(*card);
  step();
  EXPECT_FALSE(shown("gui_card_description"));
  EXPECT_TRUE(shown("gui_card_collected"));
}

// The notices fill the middle of the screen, where the guide's arrow would cover their text.
TEST_F(SecretCardsTest, TheGuideKeepsItsSignsBackWhileTheNoticesShow) {
  using State = game::mission::GuideStateCollection;
  SecretCardController* card = enter(8, 1);
  ASSERT_NE(card, nullptr);
  const game::mission::NaviGuide& guide = *level().nguide;
  pickUp(*card);
  int frames = 0, signFrames = 0;
  for (; frames < 60 * 10 && (shown("gui_card_collected") || shown("gui_card_description")); ++frames) {
    // The lead-in arrow of the mission's start is due in these seconds.
    if (guide.state == State::Next || guide.state == State::Wait || guide.state == State::Cleared) ++signFrames;
    ASSERT_EQ(guideQuads(), 0) << "frame " << frames;
  }
  EXPECT_GT(signFrames, 0);
  ASSERT_LT(frames, 60 * 10) << "the notices go";

  // Once they have gone the guide draws again: turned away from its zone, the car gets the arrow.
  const auto& gate = zone(level().currentZoneID)->transform();
  placeCar(gate.position() - gate.forward() * 10.0f, gate.eulerAngles().y - 90.0f);
  runFor(3.0f);
  ASSERT_EQ(guide.state, State::Next);
  EXPECT_EQ(guideQuads(), 1);
}

TEST_F(SecretCardsTest, TheTwelfthCardUnlocksLaw) {
  // Eleven cards counted in earlier missions, far from the stars "Law" asks for.
  store_.setInt("sys_sct", 11);
  store_.setInt("sys_scdesc", 1);
  SecretCardController* card = enter(16, 3);
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(IO::State::specialCondState("Law"));
  pickUp(*card);
  EXPECT_TRUE(shown("gui_card_collected"));
  win();
  EXPECT_EQ(store_.getInt("sys_sct"), 12);
  EXPECT_TRUE(IO::State::specialCondState("Law"));

  // With "Law" open a card picked up says that every card is owned already.
  card = enter(12, 2);
  ASSERT_NE(card, nullptr);
  pickUp(*card);
  EXPECT_TRUE(shown("gui_card_all_collected"));
  EXPECT_FALSE(shown("gui_card_collected"));
}

}  // namespace
