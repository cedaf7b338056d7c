/*
 * Checks how textured screen elements are placed, hit, tinted and ordered. Their rectangle follows
 * from the transform's position and scale together with a pixel inset, and can be asked for
 * without a frame; tint, order and visibility are read from the quads of stepped frames. Elements
 * are made through one helper and stay in the world for the rest of the test.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_texture.h"
#include "tests/engine/gui/gui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::GuiLayer;
using engine::gui::ScreenTexture;
using engine::render::Texture;

class ScreenTextureTest : public parking::testing::GuiFixture {
 protected:
  // The default scale of 0 in x and y leaves the size to the inset; the z scale of 1 keeps the
  // depth offsets of children intact.
  ScreenTexture* make(Vector3 position, Rect inset, Vector3 scale = {0, 0, 1}) {
    GameObject* go = GameObject::create("Element");
    go->transform().setPosition(position);
    go->transform().setLocalScale(scale);
    auto* t = go->addComponent<ScreenTexture>();
    t->pixelInset = inset;
    t->texture = Texture::solid(2, 2, Color::white());
    return t;
  }
};

// Scale adds that share of the screen, centred on the anchor, to the inset. In the last case the
// anchor is (400, 300) and the scale adds 400 x 300, so x = 400 + 10 - 200 = 210, y = 300 - 150 =
// 150, the width is 20 + 400 and the height 0 + 300.
TEST_F(ScreenTextureTest, DrawnRectangleFromAnchorInsetAndScale) {
  struct Case {
    Vector3 position;
    Vector3 scale;
    Rect inset;
    Rect expected;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 0}, {0, 0, 1}, {-50, -25, 100, 50}, {350, 275, 100, 50}},
      {{0.0f, 0.0f, 0}, {0, 0, 1}, {10, 10, 100, 100}, {10, 10, 100, 100}},
      {{1.0f, 1.0f, 0}, {0, 0, 1}, {-110, -110, 100, 100}, {690, 490, 100, 100}},
      {{0.1f, 0.9f, 0}, {0, 0, 1}, {0, -50, 100, 50}, {80, 490, 100, 50}},
      {{0.5f, 0.5f, 0}, {1, 1, 1}, {0, 0, 0, 0}, {0, 0, 800, 600}},
      {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {10, 0, 20, 0}, {210, 150, 420, 300}},
  };
  for (const Case& c : cases) {
    ScreenTexture* t = make(c.position, c.inset, c.scale);
    EXPECT_EQ(t->getScreenRect(), c.expected) << c.position.x << "," << c.position.y << " scale " << c.scale.x;
  }
}

// The rectangle spans x 350 to 450 and y 275 to 325. Its left and bottom edges belong to it, its
// right and top edges do not, so two elements that touch never both claim a point.
TEST_F(ScreenTextureTest, HitTestCoversTheDrawnRectangleOnly) {
  ScreenTexture* t = make({0.5f, 0.5f, 0}, {-50, -25, 100, 50});
  EXPECT_TRUE(t->hitTest({400, 300}));
  EXPECT_TRUE(t->hitTest({350, 275})) << "lower-left edge inside";
  EXPECT_FALSE(t->hitTest({450, 300})) << "right edge outside";
  EXPECT_FALSE(t->hitTest({400, 325})) << "top edge outside";
  EXPECT_FALSE(t->hitTest({349, 300}));
  t->texture.reset();
  EXPECT_TRUE(t->hitTest({400, 300})) << "the rectangle counts with no picture";
  t->gameObject().transform().setLocalScale({1, 1, 1});
  // The rectangle now starts at (-50, -25) and measures 900 x 650, so the screen's corner lies
  // within it.
  EXPECT_TRUE(t->hitTest({5, 5})) << "scale 1 adds the whole screen";
}

TEST_F(ScreenTextureTest, ChildFollowsItsParentAndStandsDeeper) {
  ScreenTexture* parent = make({0.2f, 0.3f, 5}, {0, 0, 10, 10});
  GameObject* child = GameObject::create("Child");
  // With false the local values are kept, so the child is placed relative to its parent.
  child->transform().setParent(&parent->transform(), false);
  child->transform().setLocalPosition({0, 0, 3});
  auto* text = child->addComponent<ScreenTexture>();
  EXPECT_EQ(text->anchorPixels(), parent->anchorPixels());
  // The parent's depth 5 plus the child's own 3.
  EXPECT_FLOAT_EQ(text->depth(), 8.0f);
}

TEST_F(ScreenTextureTest, TintOfHalfGreyShowsThePictureUnchanged) {
  ScreenTexture* t = make({0.5f, 0.5f, 0}, {0, 0, 10, 10});
  EXPECT_EQ(t->drawnColor(), Color(1, 1, 1, 1));
  t->color = {0.25f, 0.5f, 1.0f, 0.75f};
  // The tint is doubled. Colour channels may go past 1, as blue does here, but alpha stops at 1
  // instead of reaching 1.5.
  EXPECT_EQ(t->drawnColor(), Color(0.5f, 1.0f, 2.0f, 1.0f));
  t->color = {0.5f, 0.5f, 0.5f, 0.2f};
  frame();
  ASSERT_EQ(quads().quads().size(), 1u);
  EXPECT_FLOAT_EQ(quads().quads()[0].color.a, 0.4f);
  EXPECT_EQ(quads().quads()[0].rect, Rect(400, 300, 10, 10));
  EXPECT_EQ(quads().quads()[0].texture, t->texture);
}

// The widths 1 to 4 tell the quads apart. Depth -1 comes first, then 1; the two at depth 2 keep
// the order in which they were made, 1 before 3.
TEST_F(ScreenTextureTest, DrawnBackToFrontByDepthThenCreationOrder) {
  ScreenTexture* a = make({0, 0, 2}, {0, 0, 1, 1});
  ScreenTexture* b = make({0, 0, 1}, {0, 0, 2, 2});
  ScreenTexture* c = make({0, 0, 2}, {0, 0, 3, 3});
  ScreenTexture* d = make({0, 0, -1}, {0, 0, 4, 4});
  frame();
  std::vector<float> order;
  for (const auto& q : quads().quads()) order.push_back(q.rect.width);
  EXPECT_EQ(order, (std::vector<float>{4, 2, 1, 3}));
  (void)a;
  (void)b;
  (void)c;
  (void)d;
}

TEST_F(ScreenTextureTest, OnlyEnabledElementsOnActiveObjectsAreDrawn) {
  ScreenTexture* t = make({0, 0, 0}, {0, 0, 5, 5});
  ScreenTexture* noPicture = make({0, 0, 0}, {0, 0, 6, 6});
  // Enabled and on an active object, yet with no picture it adds no quad, which is why the count
  // below is 1.
  noPicture->texture.reset();
  frame();
  EXPECT_EQ(quads().quads().size(), 1u);
  t->setEnabled(false);
  frame();
  EXPECT_TRUE(quads().quads().empty());
  t->setEnabled(true);
  // The component itself is enabled again, so it is the inactive object alone that hides it here.
  t->gameObject().setActive(false);
  frame();
  EXPECT_TRUE(quads().quads().empty());
  t->gameObject().setActive(true);
  frame();
  EXPECT_EQ(quads().quads().size(), 1u);
  engine::core::destroy(&t->gameObject());
  frame();
  // The second frame lets the check hold even if the destroyed object is still drawn in the first.
  frame();
  EXPECT_TRUE(quads().quads().empty());
}

}  // namespace
