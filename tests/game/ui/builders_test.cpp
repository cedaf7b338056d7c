// The builders (fonts and pictures by class and language, sizes, stretch, anchors, the fallback)
// and the small components: the turning lock picture and the two self-destroying ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "game/ui/destroy_after_anim.h"
#include "game/ui/destroy_by_time.h"
#include "game/ui/gui_lock.h"
#include "game/ui/ui_text_builder.h"
#include "game/ui/ui_texture_builder.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::LogLevel;
using engine::core::Rect;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::ScreenText;
using engine::gui::ScreenTexture;
using game::ui::UiTextBuilder;
using game::ui::UiTextureBuilder;
using Adopt = UiTextBuilder::AdoptSizeMode;
using Capable = UiTextureBuilder::Capabilities;
using Anchors = UiTextureBuilder::Anchors;

// A window size in pixels. The sizes below pick the class whose suffix a font or picture takes:
// _LD at 800x480, _MD at 1280x720 and _HD at 1920x1080.
struct Screen {
  int w, h;
};
constexpr Screen kLd{800, 480}, kMd{1280, 720}, kHd{1920, 1080};

class UiTextBuilderTest : public parking::testing::UiFixture {};

// A dynamic font is one file with no suffix and gets its size from the class. A fixed font carries
// the class suffix and leaves fontSize at 0. A class missing from the mode falls back to the low
// one, so LdHd at 1280x720 gives size 10 or the _LD file.
TEST_F(UiTextBuilderTest, TheFontAndItsSizeFollowTheClassesThatHaveVariants) {
  struct Case {
    Screen screen;
    bool dynamic;
    Adopt adopt;
    const char* path;
    int size;
  };
  const Case cases[] = {
      {kMd, true, Adopt::LdHd, "UI/Sub/Label", 10},  // no middle variant: the low size
      {kHd, true, Adopt::LdHd, "UI/Sub/Label", 22},  // 21.5 rounded to the even neighbour
      {kMd, true, Adopt::LdMdHd, "UI/Sub/Label", 16},
      {kHd, true, Adopt::Ld, "UI/Sub/Label", 10},
      {kLd, false, Adopt::LdMdHd, "UI/Sub/Label_LD", 0},
      {kMd, false, Adopt::LdHd, "UI/Sub/Label_LD", 0},
      {kMd, false, Adopt::LdMdHd, "UI/Sub/Label_MD", 0},
      {kHd, false, Adopt::LdHd, "UI/Sub/Label_HD", 0},
      {kHd, false, Adopt::Ld, "UI/Sub/Label_LD", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " on " + std::to_string(c.screen.w));
    setScreen(c.screen.w, c.screen.h);
    auto font = putFont(c.path);
    // An unusual colour, so the check on the text's colour passes only if the builder took it from
    // the font.
    font->color = {0.2f, 0.9f, 0.3f, 1};
    GameObject* go = element<ScreenText>("Label");
    auto* builder = go->addComponent<UiTextBuilder>();  // created: it runs at once
    builder->IsDynamicFont = c.dynamic;
    builder->AdoptToSize = c.adopt;
    builder->SubPath = "Sub";
    builder->FontName = "Label";
    // Removal is switched off and no frame is stepped before the checks, so the builder is still
    // there when its element is read.
    builder->RemoveComponent = false;
    // The run at creation saw only default fields. This second call is the one that works with the
    // settings above.
    builder->awake();
    ScreenText* text = go->getComponent<ScreenText>();
    EXPECT_EQ(builder->element.get(), text);
    EXPECT_EQ(text->font, font);
    EXPECT_EQ(text->color, font->color);
    EXPECT_EQ(text->fontSize, c.size);
  }
}

// Inside a build the wake is put off until endBuild, so the font name set after addComponent is in
// place when the builder looks for its font.
TEST_F(UiTextBuilderTest, ItRunsWhenCreatedAndThenRemovesItself) {
  auto font = putFont("UI/Label_LD");
  // Built the way a scene is: the builder wakes with the build, before anything starts.
  world().beginBuild();
  GameObject* go = element<ScreenText>("Label");
  auto* builder = go->addComponent<UiTextBuilder>();
  builder->FontName = "Label";
  // A Ref turns false once its component is destroyed, whereas the raw pointer must not be touched
  // after the step below.
  Ref<UiTextBuilder> ref(builder);
  world().endBuild();
  EXPECT_EQ(go->getComponent<ScreenText>()->font, font);
  // The removal takes effect with the frame, not inside endBuild.
  step();
  EXPECT_FALSE(ref);
}

// The three sizes are read in the order low, middle, high, with no scaling between them. They are
// still rounded to whole numbers: 19.5 becomes 20. No screen or text is needed, as the class is
// passed in.
TEST_F(UiTextBuilderTest, ManualSizesNameEachClassSizeOutright) {
  UiTextBuilder b;
  b.IsDynamicFont = true;
  b.AdoptToSize = Adopt::LdMdHd;
  b.AdoptTyp = UiTextBuilder::AdaptTypes::UseManualSizes;
  b.ManualSizes = {12, 19.5f, 31};
  EXPECT_EQ(b.fontSize("ld"), 12);
  EXPECT_EQ(b.fontSize("md"), 20);
  EXPECT_EQ(b.fontSize("hd"), 31);
}

class UiTextureBuilderTest : public parking::testing::UiFixture {
 protected:
  // Builds a "Banner" picture element with its builder. The configure callback runs before
  // endBuild, so the builder wakes with its fields set. The returned pointer is used before any
  // further frame, because a builder may remove itself.
  UiTextureBuilder* build(const std::function<void(UiTextureBuilder&)>& configure) {
    world().beginBuild();
    GameObject* go = element<ScreenTexture>("Banner");
    auto* b = go->addComponent<UiTextureBuilder>();
    configure(*b);
    world().endBuild();
    return b;
  }
};

// A name is "UI/", the sub path if there is one, the picture's name, the class suffix, then the
// language suffix. German gives _DE, while French gets _EN. None and CustomFromLd add no class
// suffix, and an empty class counts as low.
TEST_F(UiTextureBuilderTest, PictureNamesCarryTheClassAndLanguageSuffixes) {
  struct Case {
    Capable capable;
    bool language;
    const char* subPath;
    const char* sizeMode;
    const char* sysLang;
    const char* name;
  };
  const Case cases[] = {
      {Capable::LowHigh, false, "", "md", "English", "UI/banner_LD"},
      {Capable::LowHigh, false, "", "hd", "English", "UI/banner_HD"},
      {Capable::LowMedHigh, false, "", "md", "English", "UI/banner_MD"},
      {Capable::LowMedHigh, true, "", "md", "German", "UI/banner_MD_DE"},
      {Capable::LowMedHigh, true, "Cards", "hd", "French", "UI/Cards/banner_HD_EN"},
      {Capable::LowMedHigh, false, "", "", "English", "UI/banner_LD"},
      {Capable::Low, false, "", "hd", "English", "UI/banner_LD"},
      {Capable::None, true, "", "hd", "German", "UI/banner_DE"},
      {Capable::CustomFromLd, false, "Menu", "md", "English", "UI/Menu/banner"},
  };
  for (const Case& c : cases) {
    UiTextureBuilder b;
    b.Capable = c.capable;
    b.LanguageCheck = c.language;
    b.SubPath = c.subPath;
    b.TexName = "banner";
    EXPECT_EQ(b.pictureName(c.sizeMode, c.sysLang), c.name);
  }
}

// The Recalculate modes scale the picture's own size, and the Custom modes ignore it, which is why
// those rows pass a dummy 8x8. From low the factors are 1.6 for middle and 2.15 for high: 101x51
// at "md" is 161.6x81.6, rounded to 162x82. From high the same factors divide: 430 / 2.15 = 200
// for low and 430 / 1.6 = 268.75 for middle. A class it does not know, "xx", leaves the size
// unscaled.
TEST_F(UiTextureBuilderTest, SizesComeFromThePictureOrTheCustomSizesByClass) {
  struct Case {
    Capable capable;
    const char* sizeMode;
    Vector2 picture;
    Vector2 size;
  };
  const Case cases[] = {
      {Capable::LowMedHigh, "md", {430, 215}, {430, 215}},
      {Capable::RecalculateFromHd, "ld", {430, 215}, {200, 100}},
      {Capable::RecalculateFromHd, "md", {430, 215}, {268.75f, 134.375f}},  // not rounded
      {Capable::RecalculateFromHd, "hd", {430, 215}, {430, 215}},
      {Capable::RecalculateFromLd, "ld", {101, 51}, {101, 51}},
      {Capable::RecalculateFromLd, "md", {101, 51}, {162, 82}},
      {Capable::RecalculateFromLd, "hd", {101, 51}, {217, 110}},
      {Capable::CustomFromLd, "hd", {8, 8}, {217, 110}},  // 217.15 and 109.65 rounded
      {Capable::CustomFromLd, "xx", {8, 8}, {101, 51}},
      {Capable::CustomFixed, "ld", {8, 8}, {101, 51}},
      {Capable::CustomFixed, "md", {8, 8}, {160, 80}},
      {Capable::CustomFixed, "hd", {8, 8}, {215, 107}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.capable)) + " " + c.sizeMode);
    // A bare builder outside the world is enough, since sizeFor works from its fields and
    // arguments.
    UiTextureBuilder b;
    b.Capable = c.capable;
    b.CustomPxSize = {101, 51};
    b.CustomMdSize = {160, 80};
    b.CustomHdSize = {215, 107};
    const Vector2 size = b.sizeFor(c.sizeMode, c.picture);
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
  }
}

// The stretch is applied before the anchor, so the offset comes from the stretched size. FullWidth
// widens 896x192 to 1280x192, and CenterTop then shifts it by half of 1280 to the left and by 192
// down.
TEST_F(UiTextureBuilderTest, ItLoadsSizesStretchesAndAnchorsWhenCreated) {
  setScreen(1280, 720);
  putPicture("UI/Menu/title_MD", 896, 192);
  UiTextureBuilder* b = build([](UiTextureBuilder& t) {
    t.Capable = Capable::LowMedHigh;
    t.SubPath = "Menu";
    t.TexName = "title";
    t.Stretch = UiTextureBuilder::StretchMode::FullWidth;
    t.AnchorAt = Anchors::CenterTop;
  });
  ASSERT_TRUE(b->my);
  EXPECT_EQ(b->my->texture->name(), "UI/Menu/title_MD");
  EXPECT_EQ(b->my->pixelInset, Rect(-640, -192, 1280, 192));

  UiTextureBuilder* full = build([](UiTextureBuilder& t) {
    t.Capable = Capable::LowMedHigh;
    t.SubPath = "Menu";
    t.TexName = "title";
    t.Stretch = UiTextureBuilder::StretchMode::FullScreen;
    t.AnchorAt = Anchors::TopLeft;
  });
  // FullScreen replaces both sides, so the height is 720 and not the picture's 192. Anchored at
  // its top left, the picture hangs the full 720 below the position.
  EXPECT_EQ(full->my->pixelInset, Rect(0, -720, 1280, 720));
}

// The pivot is the offset from the position to the picture's bottom-left corner. For 100x50, Right
// moves it a full width left and half a height down, giving (-100, -25). The value 12 lies outside
// the named anchors and is placed like CenterBottom.
TEST_F(UiTextureBuilderTest, EveryAnchorPutsItsPointOfThePictureOnThePosition) {
  struct Case {
    Anchors anchor;
    Vector2 pivot;
  };
  const Case cases[] = {{Anchors::Left, {0, -25}},       {Anchors::Right, {-100, -25}},  {Anchors::Center, {-50, -25}},
                        {Anchors::CenterTop, {-50, -50}}, {Anchors::CenterBottom, {-50, 0}}, {Anchors::TopLeft, {0, -50}},
                        {Anchors::TopRight, {-100, -50}}, {Anchors::BottomLeft, {0, 0}},   {Anchors::BottomRight, {-100, 0}},
                        {static_cast<Anchors>(12), {-50, 0}}};
  putPicture("UI/box_LD", 100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    UiTextureBuilder* b = build([&](UiTextureBuilder& t) {
      t.TexName = "box";
      t.AnchorAt = c.anchor;
    });
    EXPECT_EQ(b->pivot(), c.pivot);
    // The same offset has to reach the element, with the picture's size unchanged.
    EXPECT_EQ(b->my->pixelInset, Rect(c.pivot.x, c.pivot.y, 100, 50));
  }
}

// The error names the full path that was tried, class suffix included, and the warning about the
// fallback follows it. The element then takes the fallback's own size, so 64x64 is centred at -32.
TEST_F(UiTextureBuilderTest, AMissingPictureIsReportedAndTheFallbackStandsIn) {
  auto fallback = putPicture("UI/Global/fallback", 64, 64);
  LogCapture log;
  UiTextureBuilder* b = build([](UiTextureBuilder& t) {
    t.Capable = Capable::LowHigh;
    t.SubPath = "Gallery";
    t.TexName = "nothing";
  });
  // Stops here on a wrong count, because the lines below index into the list.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text,
            "[UiTextureBuilder]: <Banner> Could not find the texture at 'UI/Gallery/nothing_LD'. Leave 'SubPath' blank "
            "if the texture is located at 'Resources/UI/'. Do not enter any slashes in the <TexName> field. ");
  EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[1].text, "Banner: Using FALLBACK texture!");
  EXPECT_EQ(b->my->texture, fallback);
  EXPECT_EQ(b->my->pixelInset, Rect(-32, 0, 64, 64));
}

// Only the _HD copy of the fallback is put in place, so finding it takes a second lookup with the
// suffix of the 1920x1080 class.
TEST_F(UiTextureBuilderTest, WithoutABareFallbackTheClassCopyOfItStandsIn) {
  setScreen(1920, 1080);
  auto classCopy = putPicture("UI/Global/fallback_HD", 138, 138);
  UiTextureBuilder* b = build([](UiTextureBuilder& t) { t.TexName = "nothing"; });
  EXPECT_EQ(b->my->texture, classCopy);
  EXPECT_EQ(b->width, 138.0f);
}

class SmallComponentsTest : public parking::testing::UiFixture {};

// Draws a picture in the GUI after the components before it.
class GuiProbe : public engine::core::Component {
 public:
  std::shared_ptr<engine::render::Texture> picture;
  // Ten GUI pixels in the top-left corner. On a screen 480 high the centre of this square is (5,
  // 475) counted from the bottom, the point checked in the lock test.
  void onGUI() override { engine::gui::Gui::drawTexture({0, 0, 10, 10}, picture); }
};

// TexPos is a share of the screen with y counted upwards. On 800x480, {0.25, 0.75} puts the centre
// at (200, 360) from the bottom, which is 120 from the top. Taking off half of 40x20 gives the
// corner (180, 110).
TEST_F(SmallComponentsTest, GuiLockTurnsByTheApplicationClockAboutItsCentre) {
  putPicture("Interface/lock_LD", 40, 20);
  auto* lock = GameObject::create("Lock")->addComponent<game::ui::GuiLock>();
  lock->TexNameLD = "lock_LD";
  lock->TexPos = {0.25f, 0.75f};
  // Created after the lock, so its quad comes second in the list and would show a rotation the
  // lock left behind.
  GameObject::create("Probe")->addComponent<GuiProbe>()->picture = putPicture("probe", 10, 10);
  step();
  EXPECT_EQ(lock->circlePos(), Rect(180, 110, 40, 20));  // GUI pixels from the top-left
  // The angle follows the time since startup, not the lock's age, so the frames already run are
  // subtracted to arrive at second 9, where the turn is 90 degrees.
  runFor(9.0f - engine::core::Time::realtimeSinceStartup());
  EXPECT_NEAR(lock->angle(), 90.0f, 1e-3f);
  auto& quads = engine::render::DrawList2D::current();
  // Drops the quads of earlier frames, so the count below covers a single frame.
  quads.clear();
  step(1, 0.0f);  // a frame that does not move the clock
  ASSERT_EQ(quads.quads().size(), 2u);
  const auto& q = quads.quads()[0];
  // Screen pixels from the bottom-left: the centre (200, 360) stays, a quarter turn moves the
  // point 20 pixels right of it to 20 pixels below or above it.
  const Vector3 centre = q.transform.multiplyPoint3x4({200, 360, 0});
  EXPECT_NEAR(centre.x, 200, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  const Vector3 turned = q.transform.multiplyPoint3x4({220, 360, 0});
  EXPECT_NEAR(turned.x, 200, 1e-3f);
  // The absolute value accepts either direction of turn.
  EXPECT_NEAR(std::abs(turned.y - 360), 20, 1e-3f);
  // The GUI transform is given back: what is drawn after the lock does not turn.
  const Vector3 probe = quads.quads()[1].transform.multiplyPoint3x4({5, 475, 0});
  EXPECT_NEAR(probe.x, 5, 1e-3f);
  EXPECT_NEAR(probe.y, 475, 1e-3f);
}

// A lock without its picture has an empty rectangle and adds no quad, rather than drawing a blank
// one.
TEST_F(SmallComponentsTest, GuiLockWithoutItsPictureDrawsNothing) {
  auto* lock = GameObject::create("Lock")->addComponent<game::ui::GuiLock>();
  lock->TexNameLD = "missing";
  engine::render::DrawList2D::current().clear();
  step();
  EXPECT_TRUE(engine::render::DrawList2D::current().quads().empty());
  EXPECT_EQ(lock->circlePos().width, 0.0f);
}

// The checks fall at 1.45 s and 1.55 s, 0.05 s on either side of the limit. That is about three
// frames, enough to absorb the rounding of time to whole frames.
TEST_F(SmallComponentsTest, DestroyByTimeWaitsItsTimeThenRemovesTheObject) {
  GameObject* go = GameObject::create("Smoke");
  go->addComponent<game::ui::DestroyByTime>()->TimeBeforeDestroy = 1.5f;
  Ref<GameObject> ref(go);
  runFor(1.45f);
  EXPECT_TRUE(ref);
  runFor(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(SmallComponentsTest, DestroyAfterAnimRemovesTheObjectOnceItsAnimationStops) {
  GameObject* go = GameObject::create("Flash");
  auto clip = std::make_shared<engine::render::AnimationClip>("flash");
  // The clip has no curves, so its length is set by hand to give the animation something to play
  // through.
  clip->setLength(0.5f);
  auto* anim = go->addComponent<engine::render::Animation>();
  anim->clip = clip;
  anim->addClip(clip);
  // Playing starts before the destroying component is added, as that component reacts to an
  // animation that is no longer playing.
  anim->play();
  go->addComponent<game::ui::DestroyAfterAnim>();
  Ref<GameObject> ref(go);
  // The checks fall at 0.4 s and 0.6 s, either side of the clip's 0.5 s.
  runFor(0.4f);
  EXPECT_TRUE(ref);
  runFor(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
