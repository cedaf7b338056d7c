// The mission tile: set-up by resolution, the medals, badges and glow for every rank and
// difficulty, the fade-out and the element count check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "game/ui/complex_button.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Vector3;
using engine::gui::ScreenText;
using engine::gui::ScreenTexture;
using engine::render::Animation;
using engine::render::AnimationClip;
using engine::render::Texture;
using game::ui::ComplexButton;

// The name is what shown() reads back to tell which picture the tile chose, and the size is what
// the badge layout is worked out from, so both matter even though the pixels are plain white.
std::shared_ptr<Texture> picture(const std::string& name, int w, int h) {
  auto t = Texture::solid(w, h, Color::white());
  t->setName(name);
  return t;
}

// Both parts are used: the name tells the tests which clip was picked, and the 0.3 s length gives
// a started clip something to play.
std::shared_ptr<AnimationClip> clip(const std::string& name) {
  auto c = std::make_shared<AnimationClip>(name);
  c->setLength(0.3f);
  return c;
}

// Compares within a thousandth because the glow's size comes from a division by 2.15 and a factor
// of 0.37, neither of which is exact in a float.
void expectRect(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// The tests address the tile's pictures by index: 0 to 2 are the bronze, silver and gold medals, 3
// is the difficulty badge and 4 the perfect badge. The order of the names in make() has to keep to
// this.
class ComplexButtonTest : public parking::testing::UiFixture {
 protected:
  // A tile with a number, a glow, three medals with their animation players and two badges.
  ComplexButton* make(size_t elementCount = 5) {
    // Both fonts are put in place before the tile's first frame, since set-up picks one of them by
    // adding _LD or _HD to "Title".
    putFont("Fonts/Title_LD");
    putFont("Fonts/Title_HD");
    GameObject* root = GameObject::create("Tile");
    root->transform().setPosition({0.5f, 0.5f, 10});
    root->transform().setLocalScale({0, 0, 1});
    auto child = [root](const char* name) {
      GameObject* go = GameObject::create(name);
      go->transform().setParent(&root->transform(), false);
      return go;
    };
    auto* tile = root->addComponent<ComplexButton>();
    tile->count.element = child("Number")->addComponent<ScreenText>();
    tile->count.caption = "-";
    tile->count.FontName = "Title";
    tile->count.colorEnabled = {1, 1, 0.5f, 1};
    tile->count.glow = child("Glow")->addComponent<ScreenTexture>();
    tile->count.glowSizeInPx = {430, 215};
    tile->count.glowRecolor = {0.5f, 0.4f, 0.2f, 0.3f};
    const char* names[] = {"Bronze", "Silver", "Gold", "Difficulty", "Perfect"};
    // The count cuts the list from its end, so make(4) builds a tile without the perfect badge.
    // The name list has five entries, which makes 5 the largest count allowed.
    for (size_t i = 0; i < elementCount; ++i) {
      GameObject* go = child(names[i]);
      // Starting at depth 3 makes the change done by set-up visible: the two badges are expected
      // at 8 afterwards.
      go->transform().setLocalPosition({0, 0, 3});
      tile->rank.elements.push_back(go->addComponent<ScreenTexture>());
      if (i < 3) {
        auto* anim = go->addComponent<Animation>();
        // With automatic play off, a medal that is found playing was started by the tile.
        anim->playAutomatically = false;
        std::string medal = names[i];
        // The clip names use the medal in lower case, so "Bronze" gives "ld_rank_bronze" and
        // "hd_rank_bronze". Each player gets both, and set-up has to choose between them.
        for (auto& ch : medal) ch = static_cast<char>(std::tolower(ch));
        anim->addClip(clip("ld_rank_" + medal));
        anim->addClip(clip("hd_rank_" + medal));
      }
    }
    auto& r = tile->rank;
    // Order within the medal sets: HD lit, HD unlit, LD lit, LD unlit. Bronze and silver share the
    // base set, while gold has its own.
    r.baseGraphics = {picture("baseHD", 103, 103), picture("baseOffHD", 103, 103), picture("baseLD", 48, 48),
                      picture("baseOffLD", 48, 48)};
    r.goldGraphics = {picture("goldHD", 103, 103), picture("goldOffHD", 103, 103), picture("goldLD", 48, 48),
                      picture("goldOffLD", 48, 48)};
    // Here the pictures go in pairs by difficulty, HD before LD, so difficulty d has its HD
    // picture at 2d and its LD picture at 2d + 1. For example, normal (1) on a low screen is entry
    // 3, "normalLD". The perfect badges below use the same order.
    r.difficultyGraphic = {picture("easyHD", 120, 47), picture("easyLD", 56, 22), picture("normalHD", 120, 47),
                           picture("normalLD", 56, 22), picture("hardHD", 120, 47), picture("hardLD", 56, 22)};
    r.superGraphics = {picture("superEasyHD", 86, 86), picture("superEasyLD", 40, 40), picture("superNormalHD", 86, 86),
                       picture("superNormalLD", 40, 40), picture("superHardHD", 86, 86), picture("superHardLD", 40, 40)};
    // This frame runs the tile's set-up, so all fields above have to be filled in before it.
    step();
    return tile;
  }
  static ScreenTexture* at(ComplexButton* t, size_t i) { return t->rank.elements[i].get(); }
  // Gives "-" both for a disabled element and for an enabled one without a texture, so the tests
  // treat the two alike.
  static std::string shown(ScreenTexture* e) { return e->enabled() && e->texture ? e->texture->name() : "-"; }
  static bool playing(ScreenTexture* e) { return e->getComponent<Animation>()->isPlaying(); }
};

// Checks the state after set-up and before any call(): layout, font and clips are already chosen,
// yet nothing is enabled.
TEST_F(ComplexButtonTest, SetUpLaysOutBadgesGlowAndNumberAndHidesEverything) {
  ComplexButton* tile = make();
  ASSERT_TRUE(tile->ready());
  // Half of 56 x 22 is 28 x 11, so the centred corner (-28, -11) moved down by 28 gives (-28,
  // -39).
  EXPECT_EQ(at(tile, 3)->pixelInset, Rect(-28, -39, 56, 22));  // 28 pixels below the centre
  // The centred corner of the 40 x 40 picture is (-20, -20); moving it 17 left and 36 up gives
  // (-37, 16).
  EXPECT_EQ(at(tile, 4)->pixelInset, Rect(-37, 16, 40, 40));   // up and to the left
  EXPECT_EQ(at(tile, 3)->transform().localPosition(), Vector3(0, 0, 8));
  EXPECT_EQ(at(tile, 4)->transform().localPosition(), Vector3(0, 0, 8));
  ScreenTexture* glow = tile->count.glow.get();
  expectRect(glow->pixelInset, Rect(-100, -100 * 0.37f, 200, 100));  // 430 x 215 / 2.15
  EXPECT_EQ(glow->color, Color(0.5f, 0.4f, 0.2f, 0.3f));
  ScreenText* num = tile->count.element.get();
  EXPECT_EQ(num->text, "-");
  EXPECT_EQ(num->font->name(), "Fonts/Title_LD");
  EXPECT_EQ(num->color, Color(1, 1, 0.5f, 1));
  EXPECT_EQ(num->anchor, engine::gui::TextAnchor::MiddleCenter);
  EXPECT_EQ(num->alignment, engine::gui::TextAlignment::Center);
  EXPECT_EQ(num->transform().localPosition(), Vector3(0, 0, 2));
  EXPECT_FALSE(num->enabled());
  EXPECT_FALSE(glow->enabled());
  for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(at(tile, i)->enabled()) << i;
  EXPECT_EQ(at(tile, 0)->getComponent<Animation>()->clip->clipName(), "ld_rank_bronze");
  EXPECT_EQ(at(tile, 2)->getComponent<Animation>()->clip->clipName(), "ld_rank_gold");
}

TEST_F(ComplexButtonTest, OnHdTheLayoutAndTheClipsAreTheHighOnes) {
  setScreen(1920, 1080);
  ComplexButton* tile = make();
  // The centred corner of 120 x 47 is (-60, -23.5), and the move down is 56 pixels, twice that of
  // the low layout.
  EXPECT_EQ(at(tile, 3)->pixelInset, Rect(-60, -23.5f - 56, 120, 47));
  // The perfect badge moves by 37 left and 78 up here, against 17 and 36 on a low screen.
  EXPECT_EQ(at(tile, 4)->pixelInset, Rect(-43 - 37, 78 - 43, 86, 86));
  EXPECT_EQ(tile->count.glow->pixelInset, Rect(-215, -215 * 0.37f, 430, 215));
  EXPECT_EQ(tile->count.element->font->name(), "Fonts/Title_HD");
  EXPECT_EQ(at(tile, 1)->getComponent<Animation>()->clip->clipName(), "hd_rank_silver");
  tile->call(4, 1, 3, true);
  EXPECT_EQ(shown(at(tile, 4)), "superNormalHD");
  EXPECT_EQ(shown(at(tile, 2)), "goldHD");
}

// A rank of n lights the first n medals, and rank 4 adds the perfect badge to all three. The
// difficulty badge needs a rank of at least 1, and a difficulty of 3, which has no pictures, shows
// neither badge.
TEST_F(ComplexButtonTest, CallShowsMedalsAndBadgesForTheRankAndDifficulty) {
  struct Case {
    int rank, difficulty;
    const char *bronze, *silver, *gold, *difficultyBadge, *perfect;
  };
  // All rows run on the same tile, so their order counts: the last one follows a row that showed
  // both badges and thereby proves that they are taken away again.
  const Case cases[] = {
      {0, 1, "baseOffLD", "baseOffLD", "goldOffLD", "-", "-"},
      {1, 0, "baseLD", "baseOffLD", "goldOffLD", "easyLD", "-"},
      {2, 1, "baseLD", "baseLD", "goldOffLD", "normalLD", "-"},
      {3, 2, "baseLD", "baseLD", "goldLD", "hardLD", "-"},
      {4, 2, "baseLD", "baseLD", "goldLD", "hardLD", "superHardLD"},
      {4, 0, "baseLD", "baseLD", "goldLD", "easyLD", "superEasyLD"},
      {4, 3, "baseLD", "baseLD", "goldLD", "-", "-"},
  };
  ComplexButton* tile = make();
  for (const Case& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + " difficulty " + std::to_string(c.difficulty));
    // No frame passes between rows, so clips started by the previous row would still be playing.
    // Stopping them makes the check at the end of the loop depend on this row's call.
    for (size_t i = 0; i < 3; ++i) at(tile, i)->getComponent<Animation>()->stop();
    tile->call(c.rank, c.difficulty, 7, true);
    EXPECT_EQ(tile->count.element->text, "7");
    EXPECT_TRUE(tile->count.element->enabled());
    EXPECT_EQ(tile->count.element->color, Color(1, 1, 0.5f, 1));
    EXPECT_TRUE(tile->count.glow->enabled());
    EXPECT_EQ(shown(at(tile, 0)), c.bronze);
    EXPECT_EQ(shown(at(tile, 1)), c.silver);
    EXPECT_EQ(shown(at(tile, 2)), c.gold);
    EXPECT_EQ(shown(at(tile, 3)), c.difficultyBadge);
    EXPECT_EQ(shown(at(tile, 4)), c.perfect);
    // The animation plays on all three medals whatever the rank, including those that show their
    // unlit picture.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(playing(at(tile, i))) << i;
  }
}

// With a negative rank only the number's text and the glow change. The number's colour, the
// pictures and the animations stay as the previous showing left them.
TEST_F(ComplexButtonTest, ANegativeRankKeepsThePicturesAndShowsNoGlow) {
  ComplexButton* tile = make();
  tile->call(3, 1, 2, true);
  for (size_t i = 0; i < 3; ++i) at(tile, i)->getComponent<Animation>()->stop();
  // Red differs from the colour that a call with a rank of 0 or more sets, so finding it
  // afterwards shows that the colour was not written.
  tile->count.element->color = {1, 0, 0, 1};
  tile->call(-1, 1, 9, true);
  EXPECT_EQ(tile->count.element->text, "9");
  EXPECT_EQ(tile->count.element->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(tile->count.glow->enabled());
  EXPECT_EQ(shown(at(tile, 2)), "goldLD");
  EXPECT_EQ(shown(at(tile, 3)), "normalLD");  // from the earlier showing, still enabled
  EXPECT_FALSE(playing(at(tile, 0)));
}

TEST_F(ComplexButtonTest, FadingOutTakesHalfASecondAndLeavesTheTileHiddenAndReset) {
  ComplexButton* tile = make();
  tile->call(4, 0, 5, true);
  tile->call(4, 0, 5, false);
  runFor(0.25f);
  // The pictures fade at least twice as fast as the number: after a quarter of a second their
  // alpha is used up, while the number has gone from 1 to about 0.5. The comparison also accepts
  // values below zero.
  for (size_t i = 0; i < 5; ++i) EXPECT_LE(at(tile, i)->color.a, 0.0f) << i;
  EXPECT_NEAR(tile->count.element->color.a, 0.5f, 0.04f);
  EXPECT_TRUE(tile->count.element->enabled());
  runFor(0.25f);
  // One frame beyond the half second leaves room for the closing step, which disables the elements
  // and resets their colours.
  step();
  EXPECT_FALSE(tile->count.element->enabled());
  EXPECT_FALSE(tile->count.glow->enabled());
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FALSE(at(tile, i)->enabled()) << i;
    // The alpha has to return to 1, or the pictures would be enabled but invisible at the next
    // showing.
    EXPECT_EQ(at(tile, i)->color, Color(0.5f, 0.5f, 0.5f, 1)) << i;
  }
  tile->call(1, 2, 6, true);  // ready to be shown again
  EXPECT_EQ(shown(at(tile, 3)), "hardLD");
}

TEST_F(ComplexButtonTest, AnyOtherNumberOfElementsIsReportedAndLeavesTheTileUnset) {
  // The capture has to exist before make(), because the message is written during the set-up frame
  // inside it.
  engine::core::LogCapture log;
  ComplexButton* tile = make(4);
  EXPECT_EQ(log.count("Tile: Invalid elements (4/5)"), 1);
  EXPECT_FALSE(tile->ready());
  tile->call(2, 1, 7, true);
  // call() does nothing on a tile that is not ready. The text is not "-" either, so set-up stopped
  // before it wrote the caption.
  EXPECT_EQ(tile->count.element->text, "");
  step(5);
  // Five further frames add no line, so the error is reported once and not on each frame.
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
