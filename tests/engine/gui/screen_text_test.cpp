/*
 * Checks on-screen text at two levels: the rectangle measured from font, text and anchor, and the
 * glyph quads that a stepped frame leaves in the draw list. Measuring works without a frame, so
 * several tests just compare rectangles of differently set up texts. Texts made earlier in a test
 * stay in the world and are drawn as well, which matters wherever quads are counted or indexed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "tests/engine/gui/gui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::Font;
using engine::gui::ScreenText;
using engine::gui::TextAlignment;
using engine::gui::TextAnchor;

class ScreenTextTest : public parking::testing::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    font_ = Font::create("DejaVuSans", 20);
    // A fatal failure here keeps the test body from running without a font.
    ASSERT_TRUE(font_);
  }

  // The position gives x and y as fractions of the screen and z as the depth, so the default
  // stands at pixel (400, 300) of the 800 x 600 screen.
  ScreenText* make(const char* text, Vector3 position = {0.5f, 0.5f, 0}, TextAnchor anchor = TextAnchor::UpperLeft) {
    GameObject* go = GameObject::create("Text");
    go->transform().setPosition(position);
    auto* t = go->addComponent<ScreenText>();
    t->font = font_;
    t->text = text;
    t->anchor = anchor;
    return t;
  }

  std::shared_ptr<Font> font_;
};

TEST_F(ScreenTextTest, AnchorPutsThatPointOfTheBlockOnTheAnchorPoint) {
  struct Case {
    TextAnchor anchor;
    float fx;  // where the anchor point lies across the block, from its left
    float fy;  // and up the block, from its bottom
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 1},   {TextAnchor::UpperCenter, 0.5f, 1},   {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 0},   {TextAnchor::LowerCenter, 0.5f, 0},   {TextAnchor::LowerRight, 1, 0},
  };
  for (const Case& c : cases) {
    ScreenText* t = make("Anchor Wq\nsecond line", {0.5f, 0.5f, 0}, c.anchor);
    Rect r = t->getScreenRect();
    // Makes sure there is a real block to measure: with an empty one, different anchors would give
    // the same point.
    ASSERT_GT(r.width, 50.0f);
    // For UpperRight, fx and fy are 1, so the block's right edge must lie at 400 and its top at
    // 300. Half a pixel is allowed for rounding.
    EXPECT_NEAR(r.x + r.width * c.fx, 400.0f, 0.5f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.y + r.height * c.fy, 300.0f, 0.5f) << static_cast<int>(c.anchor);
    EXPECT_TRUE(t->hitTest({r.x + 1, r.y + 1}));
    // One pixel past the right edge must miss, so hits follow the same rectangle as the
    // measurement.
    EXPECT_FALSE(t->hitTest({r.xMax() + 1, r.y + 1}));
  }
}

TEST_F(ScreenTextTest, PixelOffsetMovesTheBlock) {
  ScreenText* t = make("Offset");
  Rect before = t->getScreenRect();
  t->pixelOffset = {12, -7};
  Rect after = t->getScreenRect();
  EXPECT_EQ(after.x, before.x + 12);
  // The offset counts y upwards like the rectangle, so -7 lowers the block.
  EXPECT_EQ(after.y, before.y - 7);
}

TEST_F(ScreenTextTest, LinesStackAndAlignWithinTheBlock) {
  ScreenText* one = make("wide line of text");
  ScreenText* two = make("wide line of text\nshort");
  const auto& lines = two->layout().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(two->getScreenRect().width, one->getScreenRect().width);
  EXPECT_FLOAT_EQ(two->getScreenRect().height, 2 * one->getScreenRect().height);
  // Taken by value here, so that nothing below relies on the reference into the layout once
  // alignment and spacing change.
  float shortWidth = lines[1].width;
  float blockWidth = lines[0].width;

  // The first glyph of the short line moves right by the room the line leaves.
  auto firstGlyphOfLastLine = [&](TextAlignment a) {
    two->alignment = a;
    frame();
    size_t n = quads().quads().size();
    size_t shortGlyphs = 5;  // "short"
    return quads().quads()[n - shortGlyphs].rect.x;
  };
  float left = firstGlyphOfLastLine(TextAlignment::Left);
  // Right alignment moves the short line by the whole spare width, centring by half of it rounded
  // to a pixel.
  EXPECT_NEAR(firstGlyphOfLastLine(TextAlignment::Right) - left, blockWidth - shortWidth, 0.5f);
  EXPECT_NEAR(firstGlyphOfLastLine(TextAlignment::Center) - left, std::round((blockWidth - shortWidth) / 2), 0.5f);
  two->lineSpacing = 1.5f;
  // The spacing applies to both lines, the last included: 2 x 1.5 gives 3 single line heights.
  EXPECT_FLOAT_EQ(two->getScreenRect().height, 3 * one->getScreenRect().height);
}

TEST_F(ScreenTextTest, RichTextSizesChangeTheMeasuredSize) {
  ScreenText* plain = make("Big text");
  ScreenText* rich = make("<size=40>Big</size> text");
  // The line grows with its largest run: 40 against the font's 20 doubles it, well past the 1.5
  // asked for here.
  EXPECT_GT(rich->getScreenRect().height, plain->getScreenRect().height * 1.5f);
  EXPECT_GT(rich->getScreenRect().width, plain->getScreenRect().width);
  ScreenText* bold = make("<b>Big text</b>");
  EXPECT_GT(bold->getScreenRect().width, plain->getScreenRect().width);
  EXPECT_FLOAT_EQ(bold->getScreenRect().height, plain->getScreenRect().height);
  // With markup off the seven characters of the tags are measured too.
  bold->richText = false;
  EXPECT_GT(bold->getScreenRect().width, rich->getScreenRect().width) << "tags measured as text";
}

TEST_F(ScreenTextTest, FontSizeZeroIsTheFontsOwnAndChangesRelayout) {
  ScreenText* t = make("Size");
  Rect own = t->getScreenRect();
  // Naming the font's own size outright must measure the same as leaving it at zero.
  t->fontSize = 20;
  EXPECT_EQ(t->getScreenRect(), own);
  t->fontSize = 40;
  // The fields are assigned directly, with no call to announce a change, so measuring has to
  // notice that the earlier layout no longer fits.
  EXPECT_GT(t->getScreenRect().height, own.height * 1.8f);
  t->text = "Size and more";
  EXPECT_GT(t->getScreenRect().width, own.width * 3);
  t->font = nullptr;
  EXPECT_GT(t->getScreenRect().width, 0.0f) << "the default font stands in";
}

TEST_F(ScreenTextTest, ColourComesFromTheTextTheFontAndColourTags) {
  auto red = Font::create("DejaVuSans", 20);
  red->color = {1, 0, 0, 1};
  ScreenText* t = make("a<color=#00ff00>b</color>");
  // Setting the font this way also takes over its colour, which the next check shows. The colour
  // assigned afterwards replaces it.
  t->setFont(red);
  EXPECT_EQ(t->color, Color(1, 0, 0, 1));
  t->color = {0.2f, 0.4f, 0.6f, 0.5f};
  frame();
  ASSERT_EQ(quads().quads().size(), 2u);
  EXPECT_EQ(quads().quads()[0].color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  // The tag gives green with full alpha; the text's 0.5 is multiplied in, so fading a text fades
  // its coloured parts too.
  EXPECT_EQ(quads().quads()[1].color, Color(0, 1, 0, 0.5f)) << "a tag's colour keeps the text's alpha";
}

TEST_F(ScreenTextTest, TextsAndTexturesShareOneDepthOrder) {
  auto texture = [](Vector3 p, float w) {
    GameObject* go = GameObject::create("T");
    go->transform().setPosition(p);
    // With no scale in x and y the size comes from the inset alone, so the widths 33 and 11
    // identify the quads.
    go->transform().setLocalScale({0, 0, 1});
    auto* t = go->addComponent<engine::gui::ScreenTexture>();
    t->texture = engine::render::Texture::solid(1, 1, Color::white());
    t->pixelInset = {0, 0, w, w};
  };
  // Created in the opposite order to the expected one: depth 3 first, then 2, then 1. Lower depths
  // are drawn first, so the result cannot come from creation order.
  texture({0, 0, 3}, 33);
  make("i", {0.5f, 0.5f, 2});
  texture({0, 0, 1}, 11);
  frame();
  ASSERT_EQ(quads().quads().size(), 3u);
  EXPECT_EQ(quads().quads()[0].rect.width, 11);
  EXPECT_EQ(quads().quads()[1].texture->width(), quads().quads()[1].texture->height()) << "a glyph atlas page";
  EXPECT_EQ(quads().quads()[2].rect.width, 33);
}

}  // namespace
