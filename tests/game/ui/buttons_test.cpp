// Picture and text buttons: sizes by class and pictures by the HD flag, mirroring, captions by
// language, fonts by class, the press rule and the text buttons' slide.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/key_code.h"
#include "game/ui/hud_tex_button.h"
#include "game/ui/menu_text_button.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::LogCapture;
using engine::core::Rect;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::ScreenText;
using engine::gui::ScreenTexture;
using engine::input::Input;
using game::ui::HudTexButton;
using game::ui::MenuTextButton;
using Alts = MenuTextButton::CaptionProps::Alts;
using Language = MenuTextButton::CaptionProps::UseLanguage;

// Each button is made outside a build, so its fields are filled in after it is created and the
// step in make lets it set itself up from them.
class HudTexButtonTest : public parking::testing::UiFixture {
 protected:
  // Puts both pictures in place so that either choice can load, names them on the button, then
  // applies the test's own settings. The settings come last and can override the names.
  HudTexButton* make(const std::function<void(HudTexButton&)>& configure) {
    putPicture("Interface/cam_LD", 72, 72);
    putPicture("Interface/cam_HD", 155, 155);
    GameObject* go = element<ScreenTexture>("Cam");
    auto* b = go->addComponent<HudTexButton>();
    b->texture.LdName = "cam_LD";
    b->texture.HdName = "cam_HD";
    configure(*b);
    step();
    return b;
  }
};

// Two separate rules meet here. The custom size goes by the class and the picture by the HD flag,
// and 1400x500 tells them apart: it takes the middle size, 80x32, with the HD picture.
TEST_F(HudTexButtonTest, CustomSizeFollowsTheClassWhileThePictureFollowsTheHdFlag) {
  struct Case {
    int w, h;
    const char* picture;
    Vector2 size;
  };
  const Case cases[] = {
      {800, 480, "Interface/cam_LD", {50, 20}},     // "ld", not HD
      {1280, 720, "Interface/cam_LD", {80, 32}},    // "md", not HD
      {1400, 500, "Interface/cam_HD", {80, 32}},    // "md" and HD
      {1920, 1080, "Interface/cam_HD", {107, 43}},  // "hd", HD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    setScreen(c.w, c.h);
    HudTexButton* b = make([](HudTexButton& t) {
      t.texture.mode = HudTexButton::TextureProp::Modes::UseCustomSizes;
      t.texture.CustomLdSizeInPx = {50, 20};
      t.texture.CustomMdSizeInPx = {80, 32};
      t.texture.CustomHdSizeInPx = {107, 43};
    });
    ASSERT_TRUE(b->textureElement()->texture);
    EXPECT_EQ(b->textureElement()->texture->name(), c.picture);
    // The inset is centred on the position, so 107x43 starts at (-53.5, -21.5), with no rounding.
    EXPECT_EQ(b->textureElement()->pixelInset, Rect(-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y));
    // The old button goes, and the step completes its removal, before the next case changes the
    // screen.
    engine::core::destroy(&b->gameObject());
    step();
  }
}

TEST_F(HudTexButtonTest, AutoTakesThePictureSizeCentredAtItsPositionWithoutScale) {
  auto scenePicture = engine::render::Texture::solid(40, 30, Color::white());
  HudTexButton* b = make([&](HudTexButton& t) {
    // A picture set directly wins over the file names that make has filled in.
    t.texture.LD = scenePicture;
    t.position = {0.3f, 0.2f, 7};
  });
  EXPECT_EQ(b->textureElement()->texture, scenePicture);
  EXPECT_EQ(b->textureElement()->pixelInset, Rect(-20, -15, 40, 30));
  // The element's size would otherwise add the scale, as a share of the screen, to the pixel
  // inset. Zero in x and y leaves the inset as the whole size.
  EXPECT_EQ(b->transform().localScale(), Vector3(0, 0, 1));
  EXPECT_EQ(b->transform().position(), Vector3(0.3f, 0.2f, 7));
  // With the scale cleared the hit test sees the inset alone: 40 x 30 pixels around (240, 96).
  EXPECT_TRUE(b->textureElement()->hitTest({221, 82}));
  // The picture spans x 220 to 260 and y 81 to 111. The first point is one pixel inside the lower
  // left corner, this one two pixels past the right edge.
  EXPECT_FALSE(b->textureElement()->hitTest({262, 96}));
}

// Any mirror setting but 0 counts, and the button must also allow it. Plain mirroring takes 1 -
// 0.1 = 0.9. With MirrorExtra the x of mirrorPos is used instead: 1 - 0.2 = 0.8. MirrorExtra does
// nothing by itself.
TEST_F(HudTexButtonTest, MirroringMovesOnlyXAndOnlyWhenAskedFor) {
  struct Case {
    int mirrorHud;
    bool able, extra;
    float x;
  };
  const Case cases[] = {{0, true, false, 0.1f}, {0, true, true, 0.1f}, {1, false, true, 0.1f},
                        {1, true, false, 0.9f}, {1, true, true, 0.8f}, {2, true, false, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mirror " + std::to_string(c.mirrorHud) + " able " + std::to_string(c.able) + " extra " +
                 std::to_string(c.extra));
    // Set before the button is made, because the position is worked out during its set-up.
    game::data::IO::Settings::setMirrorHud(c.mirrorHud);
    HudTexButton* b = make([&](HudTexButton& t) {
      t.position = {0.1f, 0.15f, 4};
      t.mirrorPos = {0.2f, 0.6f, 9};
      t.MirrorAblility = c.able;
      t.MirrorExtra = c.extra;
    });
    EXPECT_FLOAT_EQ(b->transform().position().x, c.x);
    // y and z stay those of position even in the extra case. The 0.6 and 9 in mirrorPos are there
    // to show up if they were taken.
    EXPECT_FLOAT_EQ(b->transform().position().y, 0.15f);
    EXPECT_FLOAT_EQ(b->transform().position().z, 4.0f);
    engine::core::destroy(&b->gameObject());
    step();
  }
}

class MenuTextButtonTest : public parking::testing::UiFixture {
 protected:
  // Makes a "Play" button with fonts for all three classes and one without a suffix. The step at
  // the end runs its set-up, so a test must set fields through configure for them to count.
  MenuTextButton* make(const std::function<void(MenuTextButton&)>& configure = {}) {
    putFont("Fonts/Menu_LD");
    putFont("Fonts/Menu_MD");
    putFont("Fonts/Menu_HD");
    putFont("Fonts/Menu");
    GameObject* go = element<ScreenText>("Play");
    auto* b = go->addComponent<MenuTextButton>();
    b->FontName = "Menu";
    // Each entry holds English, German, French and Russian in that order. Some are left blank on
    // purpose, so that tests can see the English text step in.
    b->caption.alts = {{"Play", "Spielen", "", "Играть"}, {"Music: On", "", "Musique : oui", ""},
                       {"Music: Off", "Musik: Aus", "", ""}};
    if (configure) configure(*b);
    step();
    return b;
  }
};

// The rule is a plain function of the four texts and a language name. A blank text, a language
// without a field such as Spanish, and no language at all lead to English.
TEST_F(MenuTextButtonTest, TheCaptionRulePicksAFilledInLanguageElseEnglish) {
  const Alts alts{"Play", "", "Jouer", "Играть"};
  EXPECT_EQ(MenuTextButton::captionIn(alts, "German"), "Play");
  EXPECT_EQ(MenuTextButton::captionIn({"Play", "Spielen", "", ""}, "German"), "Spielen");
  EXPECT_EQ(MenuTextButton::captionIn(alts, "French"), "Jouer");
  EXPECT_EQ(MenuTextButton::captionIn(alts, "Russian"), "Играть");
  EXPECT_EQ(MenuTextButton::captionIn(alts, "Spanish"), "Play");
  EXPECT_EQ(MenuTextButton::captionIn(alts, ""), "Play");
  EXPECT_EQ(MenuTextButton::captionIn({"Play", "Spielen", "Jouer", "Играть"}, "English"), "Play");
}

// With Language left alone the system's Russian decides. Naming German on the button overrides it,
// both in language() and in the caption shown.
TEST_F(MenuTextButtonTest, TheLanguageIsTheSystemsUnlessTheButtonNamesOne) {
  setLanguage("Russian");
  EXPECT_EQ(make()->button->text, "Играть");
  setLanguage("Russian");
  MenuTextButton* german = make([](MenuTextButton& b) { b.caption.Language = Language::German; });
  EXPECT_EQ(german->language(), "German");
  EXPECT_EQ(german->button->text, "Spielen");
}

// The text starts hidden but clickable. Any pixel offset from the scene is cleared, so Position
// alone places it, and ShowForPlacing is the way to have it visible from the start.
TEST_F(MenuTextButtonTest, SetUpHidesColoursAndPlacesTheText) {
  MenuTextButton* b = make([](MenuTextButton& m) {
    m.Position = {0.25f, 0.75f, 3};
    m.FontColor = {0.1f, 0.2f, 0.3f, 1};
    // A leftover offset for the set-up to clear; without it the zero check below would prove
    // nothing.
    m.gameObject().getComponent<ScreenText>()->pixelOffset = {5, 5};
  });
  ASSERT_TRUE(b->button);
  EXPECT_EQ(b->button.get(), b->gameObject().getComponent<ScreenText>());
  EXPECT_FALSE(b->button->enabled());
  EXPECT_TRUE(b->clickable);
  EXPECT_EQ(b->button->color, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(b->button->pixelOffset, Vector2(0, 0));
  EXPECT_EQ(b->transform().localPosition(), Vector3(0.25f, 0.75f, 3));
  EXPECT_EQ(b->transform().localScale(), Vector3(0, 0, 1));
  EXPECT_TRUE(make([](MenuTextButton& m) { m.ShowForPlacing = true; })->button->enabled());
}

// With three captions the index is held to 0 to 2, so 5 shows the last and -3 the first. The
// language rule is applied again at each switch.
TEST_F(MenuTextButtonTest, SwitchAltCaptionClampsTheIndex) {
  setLanguage("German");
  MenuTextButton* b = make();
  b->SwitchAltCaption(1);
  EXPECT_EQ(b->button->text, "Music: On");  // no German text: English
  b->SwitchAltCaption(5);
  EXPECT_EQ(b->button->text, "Musik: Aus");
  b->SwitchAltCaption(-3);
  EXPECT_EQ(b->button->text, "Spielen");
  setLanguage("Spanish");
  MenuTextButton* other = make();
  other->SwitchAltCaption(1);
  EXPECT_EQ(other->button->text, "Music: On");
}

// An empty list has no index to clamp to, so both the set-up and a later switch must show the
// marker instead of reading a caption.
TEST_F(MenuTextButtonTest, AnEmptyCaptionListShowsAMarkerAndWarns) {
  LogCapture log;
  MenuTextButton* b = make([](MenuTextButton& m) { m.caption.alts.clear(); });
  EXPECT_EQ(b->button->text, ">>!<<");
  EXPECT_EQ(log.count("[MenuTextButton]: Empty TextField detected at: 'Play'"), 1);
  b->SwitchAltCaption(0);
  EXPECT_EQ(b->button->text, ">>!<<");
}

// By default the class suffix is added to the font's name. With loadExplicit the name is used as
// it stands, even at 1920x1080 where a _HD font exists.
TEST_F(MenuTextButtonTest, TheFontFollowsTheClassOrIsLoadedExactly) {
  struct Case {
    int w, h;
    bool exact;
    const char* font;
  };
  const Case cases[] = {{800, 480, false, "Fonts/Menu_LD"},
                        {1280, 720, false, "Fonts/Menu_MD"},
                        {1920, 1080, false, "Fonts/Menu_HD"},
                        {1920, 1080, true, "Fonts/Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    setScreen(c.w, c.h);
    MenuTextButton* b = make([&](MenuTextButton& m) { m.loadExplicit = c.exact; });
    ASSERT_TRUE(b->button->font);
    EXPECT_EQ(b->button->font->name(), c.font);
  }
}

// A failed load leaves the button in the world without a font and logs one error that names both
// the button and the font.
TEST_F(MenuTextButtonTest, AButtonWithoutAFontLogsTheFontError) {
  LogCapture log;
  MenuTextButton* unnamed = make([](MenuTextButton& m) { m.FontName.clear(); });
  EXPECT_FALSE(unnamed->button->font);
  EXPECT_EQ(log.count("[MenuTextButton]: 'Play' failed to load the font. Make sure that a font named '' is present in "
                      "'Resources/Fonts'."),
            1);
  MenuTextButton* missing = make([](MenuTextButton& m) { m.FontName = "Nowhere"; });
  EXPECT_FALSE(missing->button->font);
  EXPECT_EQ(log.count("[MenuTextButton]: 'Play' failed to load the font. Make sure that a font named 'Nowhere' is "
                      "present in 'Resources/Fonts'."),
            1);
  // A text that brings its own font keeps it when the button names none.
  log.clear();
  auto own = engine::gui::Font::create("DejaVuSans", 12);
  MenuTextButton* keeps = make([&](MenuTextButton& m) {
    m.FontName.clear();
    m.gameObject().getComponent<ScreenText>()->font = own;
  });
  EXPECT_EQ(keeps->button->font, own);
  EXPECT_TRUE(log.lines().empty());
}

// Only the frame in which the pointer goes down counts, and only over the text. Holding,
// releasing, pressing outside and an empty reference all give false.
TEST_F(MenuTextButtonTest, APressIsThePrimaryPointerGoingDownOnTheText) {
  MenuTextButton* b = make([](MenuTextButton& m) {
    m.Position = {0.5f, 0.5f, 1};
    m.ShowForPlacing = true;
  });
  engine::core::Ref<MenuTextButton> ref(b);
  // Measured after make, since the rectangle depends on the font and caption that the set-up
  // loads.
  const Rect r = b->button->getScreenRect();
  const Vector2 inside = r.center();
  const Vector2 outside{r.xMax() + 5, inside.y};

  Input::injectMouseButton(0, true, outside);
  step();
  EXPECT_FALSE(game::ui::pressed(ref));
  // The button has to come up first, otherwise the press inside would be a held one and not a new
  // one.
  Input::injectMouseButton(0, false, outside);
  step();
  Input::injectMouseButton(0, true, inside);
  step();
  EXPECT_TRUE(game::ui::pressed(ref));
  step();  // held, not going down
  EXPECT_FALSE(game::ui::pressed(ref));
  Input::injectMouseButton(0, false, inside);
  step();

  // The finger's id is 3 and not 0: a lone touch counts whatever its number.
  Input::injectTouch(3, inside, engine::input::TouchPhase::Began);
  step();
  EXPECT_TRUE(game::ui::pressed(ref));
  Input::injectTouch(3, inside, engine::input::TouchPhase::Ended);
  step();
  EXPECT_FALSE(game::ui::pressed(ref));
  EXPECT_FALSE(game::ui::pressed(engine::core::Ref<MenuTextButton>()));
}

// The press itself is ignored, and the release counts for one frame, so a screen that asks each
// frame reacts once.
TEST_F(MenuTextButtonTest, TheBackKeyCountsWhenItIsReleased) {
  Input::injectKey(engine::input::KeyCode::Escape, true);
  step();
  EXPECT_FALSE(game::ui::backPressed());
  Input::injectKey(engine::input::KeyCode::Escape, false);
  step();
  EXPECT_TRUE(game::ui::backPressed());
  step();
  EXPECT_FALSE(game::ui::backPressed());
}

// A screen that slides its button with the routine the toolkit gives.
class Slider : public engine::core::Component {
 public:
  // Held as a Ref because the button may be destroyed while the slide is running.
  engine::core::Ref<MenuTextButton> target;
  bool flyIn = true;
  bool menu = false;
  // The routine runs on this component and not on the button. Its direction is the button's own
  // side, passed as a number.
  void start() override {
    int dir = static_cast<int>(target->shwubbleParameter.fromToSide);
    startRoutine(menu ? MenuTextButton::ShwubbleMenu(target, flyIn, dir) : MenuTextButton::Shwubble(target, flyIn, dir));
  }
};

class ShwubbleTest : public MenuTextButtonTest {
 protected:
  using Side = MenuTextButton::ShwubbleProps::Side;
  // Makes a white button at (0.5, 0.4). The last four values are the side, the speed in slides per
  // second, the distance, and the wait in seconds before a menu slide.
  MenuTextButton* button(Side side, float speed, float distance = 0.6f, float offset = 0.0f) {
    return make([=](MenuTextButton& m) {
      m.Position = {0.5f, 0.4f, 2};
      m.FontColor = {1, 1, 1, 1};
      m.shwubbleParameter = {side, speed, distance, offset};
    });
  }
  // Starts a slide from a new object. The fields are set after addComponent but before the next
  // step, which is when start reads them.
  Slider* slide(MenuTextButton* b, bool flyIn, bool menu = false) {
    auto* s = GameObject::create("screen")->addComponent<Slider>();
    s->target = b;
    s->flyIn = flyIn;
    s->menu = menu;
    return s;
  }
  // Frames until the slide has put the button where it ends.
  int framesUntil(const MenuTextButton& b, float x, float y) {
    // The limit of 2000 frames is about 33 s at 60 frames a second, well over the slowest slide's
    // 10 s. A button that never arrives gives -1 rather than an endless loop.
    for (int frame = 1; frame < 2000; ++frame) {
      step();
      Vector3 p = b.transform().localPosition();
      if (std::abs(p.x - x) < 1e-5f && std::abs(p.y - y) < 1e-5f) return frame;
    }
    return -1;
  }
};

TEST_F(ShwubbleTest, TheDriveSpeedIsUsedWithinTenthAndTenPerSecond) {
  // Speed 0 runs at 0.1 per second: ten seconds; speed 50 at 10 per second: a tenth of a second.
  MenuTextButton* slow = button(Side::Right, 0.0f);
  slide(slow, false);
  EXPECT_NEAR(framesUntil(*slow, 1.1f, 0.4f) / 60.0f, 10.0f, 2.0f / 60);
  MenuTextButton* fast = button(Side::Right, 50.0f);
  slide(fast, false);
  EXPECT_NEAR(framesUntil(*fast, 1.1f, 0.4f) / 60.0f, 0.1f, 2.0f / 60);
}

// Distance is added to the resting place, and Left and Bottom negate the sum: Right ends at 0.5 +
// 0.6 = 1.1 and Left at -1.1, while Top starts at 0.4 + 0.6 = 1.0 and Bottom at -1.0.
TEST_F(ShwubbleTest, SlidesEndWhereTheSideSays) {
  struct Case {
    Side side;
    bool flyIn;
    Vector2 from, to;
  };
  const Case cases[] = {{Side::Left, false, {0.5f, 0.4f}, {-1.1f, 0.4f}},
                        {Side::Right, false, {0.5f, 0.4f}, {1.1f, 0.4f}},
                        {Side::Top, true, {0.5f, 1.0f}, {0.5f, 0.4f}},
                        {Side::Bottom, true, {0.5f, -1.0f}, {0.5f, 0.4f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    MenuTextButton* b = button(c.side, 4.0f);
    slide(b, c.flyIn);
    // At speed 4 a slide lasts 0.25 s, so 0.1 s is still on the way.
    runFor(0.1f);
    // On the way: between the start and the end, on the slide's axis only.
    const Vector3 p = b->transform().localPosition();
    // Both factors share a sign while p lies between the ends. On the axis that must not move the
    // ends are equal, so any drift makes the product negative.
    EXPECT_GE((p.x - c.from.x) * (c.to.x - p.x), 0.0f);
    EXPECT_GE((p.y - c.from.y) * (c.to.y - p.y), 0.0f);
    EXPECT_NE(Vector2(p.x, p.y), c.from);
    EXPECT_GT(framesUntil(*b, c.to.x, c.to.y), 0);
    EXPECT_FLOAT_EQ(b->transform().localPosition().z, 2.0f);
    EXPECT_TRUE(b->button->enabled());
    if (c.flyIn) {
      // The bounds are one-sided, so a last step that carries the alpha slightly past 1 or 0 is
      // accepted.
      EXPECT_GE(b->button->color.a, 1.0f);
    } else {
      EXPECT_LE(b->button->color.a, 0.0f);
    }
    // A button that has flown out is disabled by the frame after it arrives. One that flew in
    // stays enabled.
    step();
    EXPECT_EQ(b->enabled(), c.flyIn);
  }
}

TEST_F(ShwubbleTest, TheTextFadesInBySquareAndOutLinearly) {
  MenuTextButton* in = button(Side::Left, 1.0f);
  MenuTextButton* out = button(Side::Left, 1.0f);
  slide(in, true);
  slide(out, false);
  runFor(0.5f);
  // Both slides made the same number of steps; the progress p shows in the alpha.
  const float p = 1.0f - out->button->color.a;
  EXPECT_NEAR(p, 0.5f, 1.0f / 30);
  EXPECT_FLOAT_EQ(in->button->color.a, p * p);
}

// The wait is 0.5 s and the slide 0.25 s at speed 4, so clicks are held for about 0.75 s. The
// checks fall in the wait, early in the slide, and after its end at about 0.8 s.
TEST_F(ShwubbleTest, TheMenuSlideHoldsClicksFromItsWaitToItsEnd) {
  MenuTextButton* b = button(Side::Left, 4.0f, 0.6f, 0.5f);
  slide(b, true, true);
  step();
  EXPECT_FALSE(b->clickable);
  EXPECT_FALSE(b->button->enabled());  // still waiting: the text shows when the slide begins
  runFor(0.5f);
  EXPECT_TRUE(b->button->enabled());
  EXPECT_FALSE(b->clickable);
  runFor(0.3f);
  EXPECT_TRUE(b->clickable);

  MenuTextButton* plain = button(Side::Left, 4.0f);
  // The plain slide leaves clickable alone. Starting from false shows that it does not switch
  // clicks on at its end, as the menu slide does.
  plain->clickable = false;
  slide(plain, true);
  runFor(0.5f);
  EXPECT_FALSE(plain->clickable);
}

// The button goes one frame into a slide of 1 s. Running 1.5 s passes the point where it would
// have ended, so the routine must notice the empty reference, and the screen that started it stays
// enabled.
TEST_F(ShwubbleTest, ASlideOfADestroyedButtonEnds) {
  MenuTextButton* b = button(Side::Left, 1.0f);
  Slider* s = slide(b, true);
  step();
  engine::core::destroy(&b->gameObject());
  runFor(1.5f);
  EXPECT_TRUE(s->enabled());
}

}  // namespace
