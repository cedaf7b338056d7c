// HudElement: placement by anchor, pictures and sizes by resolution, the label, the slides with
// their shared progress, the jump, the safe-outside rule, the label texts and the shake.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/ui/hud_element.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::gui::ScreenTexture;
using game::ui::HudElement;
using Anchor = HudElement::PositionProp::Anchor;
using Modes = HudElement::TextureProp::Modes;

// A frame of 1/64 s keeps the slides' progress exact in binary fractions.
constexpr float kDt = 1.0f / 64.0f;

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Shared by the placement, slide and label tests, and by the shake tests through a derived class.
// make() includes the element's first frame, so checks on progress have to count that frame as
// well.
class HudElementTest : public parking::testing::UiFixture {
 protected:
  // An element named "Hud" on a 100 x 50 picture, set up by `configure`, started by one frame.
  HudElement* make(const std::function<void(HudElement&)>& configure = {}) {
    // Both resolutions get a picture of the same size, so a test that changes the screen sees only
    // what the element itself scales.
    putPicture("Interface/pic_LD", 100, 50);
    putPicture("Interface/pic_HD", 100, 50);
    GameObject* go = element<ScreenTexture>("Hud");
    go->transform().setLocalScale({0, 0, 1});
    auto* hud = go->addComponent<HudElement>();
    hud->texture.LdName = "pic_LD";
    hud->texture.HdName = "pic_HD";
    // Slides normally begin at once in these tests. The callback comes afterwards, so the test of
    // the wait phase can turn waiting on again.
    hud->position.WaitThruBlending = false;
    if (configure) configure(*hud);
    step(1, kDt);
    return hud;
  }
  Vector3 where(const HudElement& h) const { return h.transform().position(); }
};

// The first two vectors are in pixels, relative to the element's position: the lower left corner
// of the picture and the offset of the label. The last is the outside position in screen units.
struct AnchorCase {
  Anchor anchor;
  Vector2 inset;
  Vector2 text;
  Vector3 out;
};

// For TopLeft the picture hangs down and to the right of its point, so its corner is (0, -50). The
// label sits on the picture's centre (50, -25) plus the offset 10, giving (60, -25), and the
// element leaves to the left: 0.1 - 0.3 = -0.2. Center leaves to the right, like the right-hand
// anchors, and the two other centre anchors leave vertically.
TEST_F(HudElementTest, AnchorsPlaceThePictureTheLabelAndTheOutsidePosition) {
  // 100 x 50 picture at (0.1, 0.9), outside factor 0.3, label offsets (10, 0), low resolution.
  const AnchorCase cases[] = {
      {Anchor::Center, {-50, -25}, {10, 0}, {0.4f, 0.9f, 1}},
      {Anchor::TopLeft, {0, -50}, {60, -25}, {-0.2f, 0.9f, 1}},
      {Anchor::TopCenter, {-50, -50}, {10, -25}, {0.1f, 1.2f, 1}},
      {Anchor::TopRight, {-100, -50}, {-40, -25}, {0.4f, 0.9f, 1}},
      {Anchor::BottomLeft, {0, 0}, {60, 25}, {-0.2f, 0.9f, 1}},
      {Anchor::BottomCenter, {-50, 0}, {10, 25}, {0.1f, 0.6f, 1}},
      {Anchor::BottomRight, {-100, 0}, {-40, 25}, {0.4f, 0.9f, 1}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    HudElement* hud = make([&](HudElement& h) {
      h.position.anchor = c.anchor;
      h.position.x = 0.1f;
      h.position.y = 0.9f;
      h.position.outsideFactor = 0.3f;
      h.enableAttachedText = true;
      h.attachedText.xPixelOffset = 10;
    });
    EXPECT_EQ(hud->rect(), Rect(c.inset.x, c.inset.y, 100, 50));
    EXPECT_EQ(hud->textureElement()->pixelInset, hud->rect());
    EXPECT_EQ(hud->textOffset(), c.text);
    ASSERT_NE(hud->textNode(), nullptr);
    EXPECT_EQ(hud->textNode()->pixelOffset, c.text);
    expectNear(hud->inside(), {0.1f, 0.9f, 1});
    expectNear(hud->outside(), c.out);
    expectNear(where(*hud), hud->inside());
    EXPECT_TRUE(hud->isVisible);
    // Removes the element, so that the next anchor starts on a scene without it.
    engine::core::destroy(&hud->gameObject());
    step(1, kDt);
  }
}

// The value 9 matches no anchor. The picture falls back to the centred inset, but no outside
// position is worked out, so even its depth stays 0 instead of 1.
TEST_F(HudElementTest, AnAnchorOutsideTheTableKeepsThePictureCentredAndTheOutsideAtTheOrigin) {
  HudElement* hud = make([](HudElement& h) {
    h.position.anchor = static_cast<Anchor>(9);
    h.position.x = 0.3f;
    h.position.outsideFactor = 0.2f;
  });
  EXPECT_EQ(hud->rect(), Rect(-50, -25, 100, 50));
  expectNear(hud->outside(), {0, 0, 0});
}

TEST_F(HudElementTest, OnHdOnlyTheLabelOffsetsAreScaled) {
  setScreen(1920, 1080);
  HudElement* hud = make([](HudElement& h) {
    h.position.anchor = Anchor::TopLeft;
    h.enableAttachedText = true;
    h.attachedText.xPixelOffset = 10;
  });
  // The picture keeps its 100 x 50 pixels on the large screen, because in this mode its size comes
  // from the picture itself.
  EXPECT_EQ(hud->rect(), Rect(0, -50, 100, 50));
  // The offset of 10 becomes 10 x 2.15 = 21.5, and half the picture's width, 50, is added
  // unscaled.
  EXPECT_FLOAT_EQ(hud->textOffset().x, 71.5f);
  EXPECT_FLOAT_EQ(hud->textOffset().y, -25.0f);
  // The scaled value is written back into the property, so after the start it no longer holds the
  // configured 10.
  EXPECT_FLOAT_EQ(hud->attachedText.xPixelOffset, 21.5f);
}

// One row of the table: the screen, the mode, whether textures are assigned directly, and the
// picture and pixel size that should result.
struct PictureCase {
  int width, height;
  Modes mode;
  bool sceneTextures;
  const char* picture;  // expected resource of the texture
  Vector2 size;
};

TEST_F(HudElementTest, PictureAndSizeFollowTheModeAndTheHdFlag) {
  // Auto picks picture and size by resolution. RecalculateFormHD takes the HD picture on both and
  // divides its size by 2.15 on a low screen, which includes 1280 x 720: 86 x 43 becomes 40 x 20.
  // UseCustomSizes picks the picture by resolution but takes the size from the custom fields.
  const PictureCase cases[] = {
      {800, 480, Modes::Auto, false, "Interface/low", {40, 20}},
      {1920, 1080, Modes::Auto, false, "Interface/high", {86, 43}},
      {800, 480, Modes::Auto, true, "scene/LD", {30, 10}},
      {1920, 1080, Modes::Auto, true, "scene/HD", {215, 107}},
      // The HD picture, shown at 1/2.15 of its size, rounded halves to even: 215 x 107 -> 100 x 50.
      {800, 480, Modes::RecalculateFormHD, true, "scene/HD", {100, 50}},
      {1920, 1080, Modes::RecalculateFormHD, true, "scene/HD", {215, 107}},
      {1280, 720, Modes::RecalculateFormHD, false, "Interface/high", {40, 20}},
      {800, 480, Modes::UseCustomSizes, true, "scene/LD", {64, 32}},
      {1920, 1080, Modes::UseCustomSizes, true, "scene/HD", {138, 69}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.width) + " mode " + std::to_string(static_cast<int>(c.mode)));
    // The screen has to be set before the element's first frame, since that is when picture and
    // size are chosen.
    setScreen(c.width, c.height);
    putPicture("Interface/low", 40, 20);
    putPicture("Interface/high", 86, 43);
    // These sizes differ from those of the named pictures, so a wrong choice shows in the
    // rectangle as well as in the name.
    auto ld = engine::render::Texture::solid(30, 10, Color::white());
    ld->setName("scene/LD");
    auto hd = engine::render::Texture::solid(215, 107, Color::white());
    hd->setName("scene/HD");
    GameObject* go = element<ScreenTexture>("Hud");
    auto* hud = go->addComponent<HudElement>();
    hud->texture.mode = c.mode;
    hud->texture.LdName = "low";
    hud->texture.HdName = "high";
    // The names above are filled in for each row, so these rows also show that an assigned texture
    // is preferred to a named one.
    if (c.sceneTextures) {
      hud->texture.LD = ld;
      hud->texture.HD = hd;
    }
    hud->texture.CustomLdSizeInPx = {64, 32};
    hud->texture.CustomHdSizeInPx = {138, 69};
    step(1, kDt);
    ASSERT_TRUE(hud->textureElement()->texture);
    EXPECT_EQ(hud->textureElement()->texture->name(), c.picture);
    // The anchor is left at its default, which centres the picture: 30 x 10 gives a corner at
    // (-15, -5).
    EXPECT_EQ(hud->rect(), Rect(-c.size.x / 2, -c.size.y / 2, c.size.x, c.size.y));
    engine::core::destroy(go);
    step(1, kDt);
  }
}

// The size under this mode does not depend on the picture, so layout goes on without one: 64 x 32
// centred gives (-32, -16).
TEST_F(HudElementTest, AMissingPictureUnderCustomSizesKeepsTheCustomSize) {
  HudElement* hud = make([](HudElement& h) {
    h.texture.mode = Modes::UseCustomSizes;
    h.texture.LdName = "nothing_here";
    h.texture.CustomLdSizeInPx = {64, 32};
  });
  EXPECT_FALSE(hud->textureElement()->texture);
  EXPECT_EQ(hud->rect(), Rect(-32, -16, 64, 32));
}

TEST_F(HudElementTest, TheLabelIsAChildWithTheClassFontAndReadsEmpty) {
  // A width of 1280 still counts as low resolution and takes the _LD font, in line with the choice
  // of pictures.
  for (auto [w, h, font] : {std::tuple{1280, 720, "Fonts/Hud_LD"}, std::tuple{1920, 1080, "Fonts/Hud_HD"}}) {
    SCOPED_TRACE(font);
    setScreen(w, h);
    putFont("Fonts/Hud_LD");
    putFont("Fonts/Hud_HD");
    HudElement* hud = make([](HudElement& e) {
      e.position.zOrder = 3;
      e.enableAttachedText = true;
      e.attachedText.anchor = engine::gui::TextAnchor::MiddleLeft;
      e.attachedText.CustomColor = {1, 0.5f, 0, 1};
      e.attachedText.FontName = "Hud";
    });
    engine::gui::ScreenText* label = hud->textNode();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().name(), "Hud_attachedText");
    EXPECT_EQ(label->transform().parent(), &hud->transform());
    // The label's depth is the element's zOrder of 3 plus 1.
    expectNear(label->transform().localPosition(), {0, 0, 4});
    // The word is literal text that stands in the label until setText() is called.
    EXPECT_EQ(label->text, "empty");
    EXPECT_EQ(label->anchor, engine::gui::TextAnchor::MiddleLeft);
    EXPECT_EQ(label->alignment, engine::gui::TextAlignment::Center);
    EXPECT_EQ(label->color, Color(1, 0.5f, 0, 1));
    ASSERT_TRUE(label->font);
    EXPECT_EQ(label->font->name(), font);
    engine::core::destroy(&hud->gameObject());
    step(1, kDt);
  }
}

TEST_F(HudElementTest, AnElementThatStartsOutsideSlidesInAtItsSpeed) {
  HudElement* hud = make([](HudElement& h) {
    h.position.anchor = Anchor::TopCenter;
    h.position.x = 0.5f;
    h.position.y = 0.9f;
    h.position.outsideFactor = 0.25f;
    h.position.speed = 4;
    h.position.blendMode = HudElement::PositionProp::BlendMode::DefaultOutside;
    h.AutoBlendIn = true;
  });
  // The starting frame moved twice: when the element started and at the end of the frame.
  EXPECT_TRUE(hud->isVisible);
  // Each move adds speed times frame time, here 4/64, so two moves make 8/64.
  EXPECT_FLOAT_EQ(hud->lerp(), 8 * kDt);
  expectNear(where(*hud), Vector3::lerp(hud->outside(), hud->inside(), 8 * kDt));
  // Thirteen more steps of 4/64 take the progress from 8/64 to 60/64, so the one after them lands
  // exactly on 1.
  step(13, kDt);
  EXPECT_FLOAT_EQ(hud->lerp(), 60 * kDt);
  step(1, kDt);  // progress reaches 1: at the inside, and the progress is free again
  expectNear(where(*hud), hud->inside());
  step(1, kDt);
  EXPECT_EQ(hud->lerp(), 0.0f);
}

TEST_F(HudElementTest, BlendingInAnElementAlreadyInsideEndsAtOnce) {
  HudElement* hud = make();
  // Cleared by hand to show that blend(true) sets the flag even when there is no distance to
  // cover.
  hud->isVisible = false;
  hud->blend(true);
  EXPECT_TRUE(hud->isVisible);
  EXPECT_EQ(hud->lerp(), 0.0f);
  // Still the first slide to come: a first blend out starts from the outside position.
  hud->blend(false);
  EXPECT_FALSE(hud->isVisible);
  // Holds without a frame in between: the element is placed at the outside as soon as the order is
  // given.
  expectNear(where(*hud), hud->outside());
}

TEST_F(HudElementTest, SlidesRunningAtOnceShareOneProgress) {
  HudElement* hud = make([](HudElement& h) {
    h.position.x = 0.5f;
    h.position.outsideFactor = 0.4f;
    h.position.speed = 2;
    h.position.blendMode = HudElement::PositionProp::BlendMode::DefaultOutside;
  });
  hud->blend(true);  // A: its first slide, from the outside
  // At speed 2 a frame adds 1/32. The order itself makes the first step, so seven more frames give
  // 8/32.
  step(7, kDt);
  EXPECT_FLOAT_EQ(hud->lerp(), 8.0f / 32);
  const Vector3 mid = where(*hud);
  // The second order also steps at once, taking the shared progress from 8/32 to 9/32 before any
  // frame has passed.
  hud->blend(false);  // B: from where the element is, back out
  EXPECT_FLOAT_EQ(hud->lerp(), 9.0f / 32);
  step(1, kDt);
  EXPECT_FLOAT_EQ(hud->lerp(), 11.0f / 32);  // both slides add their step
  // With two steps per frame the progress is 31/32 after ten of these frames. In the eleventh, A's
  // step alone makes it 1.
  step(11, kDt);
  // A's step took the progress to 1; B found it there and ended, setting it back to 0.
  EXPECT_EQ(hud->lerp(), 0.0f);
  // A placed the element at the inside when its step reached 1, and B ended without moving it
  // away.
  expectNear(where(*hud), hud->inside());
  step(1, kDt);  // A goes on from 0, that is from its own start point
  EXPECT_FLOAT_EQ(hud->lerp(), 1.0f / 32);
  expectNear(where(*hud), Vector3::lerp(hud->outside(), hud->inside(), 1.0f / 32));
  EXPECT_NE(where(*hud).x, mid.x);
  // A needs 31 more steps of 1/32, so 64 frames are ample for it to arrive a second time and free
  // the progress.
  runFor(1.0f, kDt);
  expectNear(where(*hud), hud->inside());
  EXPECT_FALSE(hud->isVisible);  // the last order, although the element stands inside
  EXPECT_EQ(hud->lerp(), 0.0f);
}

TEST_F(HudElementTest, TheWaitPhaseCountsTheApplicationClockAgainstTheLevelClock) {
  auto slideIn = [this] {
    return make([](HudElement& h) {
      h.position.x = 0.5f;
      h.position.outsideFactor = 0.4f;
      h.position.blendMode = HudElement::PositionProp::BlendMode::DefaultOutside;
      h.position.WaitThruBlending = true;
      h.position.waitTime = 1.0f;
      h.AutoBlendIn = true;
    });
  };
  // Scene loaded with the application: the counter drops by the time since the slide began.
  HudElement* early = slideIn();
  // Only about an eighth of a second of the 1 s wait has passed, so the element has not left the
  // outside.
  step(8, kDt);
  expectNear(where(*early), early->outside());
  runFor(2.0f, kDt);
  expectNear(where(*early), early->inside());

  // Scene loaded long after the application started: the wait is over by the end of the frame.
  engine::core::World::current().unloadScene();
  // Lets the application clock run on, so that after the next unload it is ahead of the level
  // clock by more than the 1 s wait.
  runFor(3.0f, kDt);
  engine::core::World::current().unloadScene();
  HudElement* late = slideIn();
  // The progress has moved within the very frame that started the element, so no waiting was left.
  EXPECT_GT(late->lerp(), 0.0f);
}

// The jump needs no frames in either direction, so the position can be checked right after each
// call.
TEST_F(HudElementTest, BlendInstantJumpsOnlyWithATextureElement) {
  HudElement* hud = make([](HudElement& h) { h.position.outsideFactor = 0.5f; });
  hud->blendInstant(false);
  EXPECT_FALSE(hud->isVisible);
  expectNear(where(*hud), hud->outside());
  hud->blendInstant(true);
  expectNear(where(*hud), hud->inside());

  // Only the texture component goes; the object and its HudElement live on and can still be given
  // orders.
  engine::core::destroy(hud->textureElement());
  step(1, kDt);
  hud->blendInstant(false);
  // The flag follows the order even though the position does not, so from here on the two
  // disagree.
  EXPECT_FALSE(hud->isVisible);
  expectNear(where(*hud), hud->inside());
}

TEST_F(HudElementTest, SafeOutsidePutsTheElementOutTwoSecondsAfterStart) {
  HudElement* hud = make([](HudElement& h) {
    h.position.outsideFactor = 0.5f;
    h.position.SafeOutside = true;
  });
  // The starting frame comes on top, so the element has had about 1.97 s here and about 2.07 s
  // after the next run, on either side of the two second limit.
  runFor(1.95f, kDt);
  expectNear(where(*hud), hud->inside());
  runFor(0.1f, kDt);
  expectNear(where(*hud), hud->outside());
  EXPECT_TRUE(hud->isVisible);  // no order was given
}

TEST_F(HudElementTest, SetTextWritesNumberAndSuffixAndPulsesLowValues) {
  HudElement* hud = make([](HudElement& h) {
    h.enableAttachedText = true;
    h.attachedText.CustomColor = {1, 0.8f, 0.2f, 0.9f};
  });
  engine::gui::ScreenText* label = hud->textNode();
  struct Case {
    int value;
    const char* suffix;
    bool enrage;
    const char* text;
    bool pulses;
  };
  // A negative value is left out, so -1 with "/5" reads "/5". The pulse needs both the enrage flag
  // and a value below 5: 4 pulses, while 5 does not, and neither does 3 without the flag.
  const Case cases[] = {{-1, "/5", false, "/5", false}, {3, "", true, "3", true}, {4, " s", true, "4 s", true},
                        {5, "", true, "5", false},      {3, "", false, "3", false}, {12, "/20", false, "12/20", false}};
  // The application clock stands at 0.25 s, a quarter of the pulse: alpha 0.75.
  runFor(0.25f - engine::core::Time::realtimeSinceStartup(), kDt);
  ASSERT_FLOAT_EQ(engine::core::Time::realtimeSinceStartup(), 0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hud->setText(c.value, c.suffix, c.enrage);
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color.r, 1.0f);
    // Without a pulse the alpha is that of the custom colour, 0.9. The row for 5 follows a pulsing
    // one and so shows that the alpha is put back.
    EXPECT_FLOAT_EQ(label->color.a, c.pulses ? 0.75f : 0.9f);
  }
}

// Over each second the alpha falls from 1 to 0.5 and rises again, so it never goes below half.
// Together with the 0.75 at 0.25 s in the previous test, the samples cover both slopes, and 1.5 s
// shows the second period.
TEST_F(HudElementTest, ThePulseIsATriangleOverOneSecondOfTheApplicationClock) {
  HudElement* hud = make([](HudElement& h) { h.enableAttachedText = true; });
  const std::pair<float, float> samples[] = {{0.5f, 0.5f}, {0.75f, 0.75f}, {1.0f, 1.0f}, {1.5f, 0.5f}};
  for (auto [t, alpha] : samples) {
    runFor(t - engine::core::Time::realtimeSinceStartup(), kDt);
    hud->setText(2, "", true);
    EXPECT_FLOAT_EQ(hud->textNode()->color.a, alpha) << "at " << t << " s";
  }
}

// Adds an element in the middle of the screen that has a flash colour and a sound, the two things
// a shake uses besides the position.
class HudRumbleTest : public HudElementTest {
 protected:
  HudElement* shaky() {
    HudElement* hud = make([](HudElement& h) {
      h.position.x = 0.5f;
      h.position.y = 0.5f;
      h.texture.targetRumbleColor = {1, 0, 0, 1};
    });
    auto* sound = hud->gameObject().addComponent<engine::audio::AudioSource>();
    // Keeps the source silent until doRumble() starts it, so isPlaying() can be put down to that
    // call.
    sound->playOnAwake = false;
    // 44100 samples on one channel at 44100 Hz last one second, longer than the 0.334 s shake, so
    // the sound is still running when its time is compared.
    sound->clip = engine::audio::AudioClip::create("beep", std::vector<float>(44100, 0.1f), 1, 44100);
    hud->attachedSound = sound;
    return hud;
  }
};

TEST_F(HudRumbleTest, TwoCallsWithinTheShakeShakeOnceAndPlayTheSoundOnce) {
  HudElement* hud = shaky();
  // Colour and position are noted before the shake, because it has to give both back unchanged at
  // its end.
  const Color c0 = hud->textureElement()->color;
  const Vector3 o = where(*hud);
  hud->doRumble(true);
  EXPECT_TRUE(hud->rumbling());
  // The flash starts about a third of the way to the target colour.
  EXPECT_EQ(hud->textureElement()->color, Color::lerp(c0, {1, 0, 0, 1}, 0.334f - kDt));
  // The first push is limited to half a frame time, about 0.0078 screen units; the small addition
  // allows for rounding.
  EXPECT_LE((where(*hud) - o).magnitude(), 0.5f * kDt + 1e-6f);
  EXPECT_TRUE(hud->attachedSound->isPlaying());
  step(10, kDt);
  const float played = hud->attachedSound->time();
  hud->doRumble(true);
  // A restart would set the play position back to the beginning, below the value noted before the
  // second call.
  EXPECT_GE(hud->attachedSound->time(), played);  // not started again
  // The step made by the call, then 10 and 12 frames, come to 23/64 = 0.359 s. Counted from the
  // second call it is only about 0.2 s, so a shake that had been restarted would still be running.
  step(12, kDt);  // 23 frames of 1/64 s: past 0.334 s from the first call only
  EXPECT_FALSE(hud->rumbling());
  expectNear(where(*hud), o);
  EXPECT_EQ(hud->textureElement()->color, c0);
}

// The sound depends on the argument alone and the shake on the picture being enabled, so each can
// happen without the other.
TEST_F(HudRumbleTest, ADisabledPictureDoesNotShakeButTheSoundStillPlays) {
  HudElement* hud = shaky();
  hud->textureElement()->setEnabled(false);
  hud->doRumble(true);
  EXPECT_FALSE(hud->rumbling());
  EXPECT_TRUE(hud->attachedSound->isPlaying());
  // Silences the sound left over from the first call; otherwise the last check could not tell
  // whether doRumble(false) had started it.
  hud->attachedSound->stop();
  hud->textureElement()->setEnabled(true);
  hud->doRumble(false);
  EXPECT_TRUE(hud->rumbling());
  EXPECT_FALSE(hud->attachedSound->isPlaying());
}

}  // namespace
