// UiFade and UiShwubble: timing, the start-up rules, the queued last order and the flags that
// end a fade with its component or object.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "game/ui/ui_fade.h"
#include "game/ui/ui_shwubble.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;
using engine::gui::ScreenText;
using engine::gui::ScreenTexture;
using game::ui::UiFade;
using game::ui::UiShwubble;

// A frame of 1/64 s is exact in binary, so half a second is 32 frames and the sums carry no
// rounding error into the colour and position checks.
constexpr float kDt = 1.0f / 64.0f;
constexpr Color kTint{0.5f, 0.5f, 0.5f, 1.0f};

void expectColor(const Color& a, const Color& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

// picture_ refers to the element made last, so after a second make() color() no longer reads the
// first one.
class UiFadeTest : public parking::testing::UiFixture {
 protected:
  // The callback runs before the first frame because the fade reads its settings when it starts;
  // that frame then starts it. The picture's colour is also set beforehand, since by default the
  // fade takes it as its target.
  UiFade* make(const std::function<void(UiFade&)>& configure = {}) {
    GameObject* go = element<ScreenTexture>("Card");
    picture_ = go->getComponent<ScreenTexture>();
    picture_->color = kTint;
    auto* fade = go->addComponent<UiFade>();
    if (configure) configure(*fade);
    step(1, kDt);
    return fade;
  }
  Color color() const { return picture_->color; }
  ScreenTexture* picture_ = nullptr;
};

TEST_F(UiFadeTest, WithDefaultsItFadesInFromClearOverOneSecond) {
  UiFade* fade = make();
  expectColor(fade->TargetColor, kTint);
  // The starting frame already puts the picture at the start colour, so it is not seen in its own
  // colour before the fade in.
  expectColor(color(), Color::clear());
  EXPECT_TRUE(fade->fadeRunning());
  runFor(0.5f, kDt);
  expectColor(color(), Color::lerp(Color::clear(), kTint, 0.5f));
  runFor(0.5f, kDt);
  expectColor(color(), kTint);
  // The target colour is reached first; the fade gets one more frame to end before its running
  // flag is checked.
  step(1, kDt);
  EXPECT_FALSE(fade->fadeRunning());
}

// The duration is held between 0.001 s and 10 s. A frame of 1/64 s, about 0.016 s, is longer than
// the lower limit, so a single one covers the whole fade.
TEST_F(UiFadeTest, AZeroDurationCompletesOnTheFirstFrameAfterTheFadeBegins) {
  UiFade* fade = make([](UiFade& f) { f.TravelDuration = 0.0f; });
  EXPECT_FLOAT_EQ(fade->TravelDuration, 0.001f);
  step(1, kDt);
  expectColor(color(), kTint);
  UiFade* slow = make([](UiFade& f) { f.TravelDuration = 60.0f; });
  EXPECT_FLOAT_EQ(slow->TravelDuration, 10.0f);
}

TEST_F(UiFadeTest, OrdersDuringAFadeQueueOnlyTheLastOne) {
  UiFade* fade = make();
  runFor(0.5f, kDt);
  // Both orders arrive while the automatic fade in is running. The second replaces the first, so
  // no fade out may be seen later.
  fade->FadeOut();
  fade->FadeIn();
  EXPECT_TRUE(fade->orderQueued());
  runFor(0.5f, kDt);
  expectColor(color(), kTint);  // the running fade in ended as it would have
  // The queue is taken up on the frame after the running fade ends. Because the fade in has a
  // fixed start, the picture jumps from the full tint back to clear.
  step(1, kDt);
  // The queued order: a fade in that starts again from the starting colour.
  EXPECT_FALSE(fade->orderQueued());
  EXPECT_TRUE(fade->fadeRunning());
  expectColor(color(), Color::clear());
  runFor(1.0f, kDt);
  expectColor(color(), kTint);
  step(2, kDt);
  EXPECT_FALSE(fade->fadeRunning());
}

// The single place in the queue is free again once its order has begun, so a fade started from the
// queue can itself be followed by another.
TEST_F(UiFadeTest, AnOrderGivenDuringTheQueuedRunIsQueuedAgain) {
  UiFade* fade = make([](UiFade& f) { f.TravelDuration = 0.25f; });
  fade->FadeOut();
  // The fade in takes 0.25 s, so after 0.3 s the queued fade out is under way but far from done.
  runFor(0.3f, kDt);
  EXPECT_TRUE(fade->fadeRunning());  // the queued fade out
  fade->FadeIn();
  EXPECT_TRUE(fade->orderQueued());
  // Enough for what is left of the fade out, about 0.2 s, and the whole 0.25 s fade in after it.
  runFor(0.6f, kDt);
  expectColor(color(), kTint);
}

TEST_F(UiFadeTest, AnIdleFadeOutGoesFromTargetToStart) {
  UiFade* fade = make([](UiFade& f) { f.TravelDuration = 0.5f; });
  // Lets the automatic fade in finish, so that the next order is carried out at once instead of
  // being queued.
  runFor(0.6f, kDt);
  fade->FadeOut();
  // No frame has passed since the order, so the picture still has the colour the fade out starts
  // from.
  expectColor(color(), kTint);
  runFor(0.25f, kDt);
  expectColor(color(), Color::lerp(kTint, Color::clear(), 0.5f));
  runFor(0.3f, kDt);
  expectColor(color(), Color::clear());
}

TEST_F(UiFadeTest, TheStartingDelayCanHoldOnlyTheFirstFade) {
  UiFade* fade = make([](UiFade& f) {
    f.StartingOffset = 2.0f;
    f.OffsetOnce = true;
    f.TravelDuration = 0.5f;
  });
  runFor(1.9f, kDt);
  expectColor(color(), Color::clear());
  // In total 2.6 s have gone by: 2 s of delay, 0.5 s of fade and a small margin.
  runFor(0.7f, kDt);
  expectColor(color(), kTint);
  fade->FadeOut();
  runFor(0.25f, kDt);
  // Half of the 0.5 s fade is done after 0.25 s. If the 2 s delay applied again, the picture would
  // still have its full tint.
  expectColor(color(), Color::lerp(kTint, Color::clear(), 0.5f), 0.02f);
}

TEST_F(UiFadeTest, FadeEqualActiveSwitchesTheElementWithTheFade) {
  UiFade* fade = make([](UiFade& f) {
    f.FadeEqualActive = true;
    f.TravelDuration = 0.25f;
  });
  EXPECT_TRUE(picture_->enabled());
  runFor(0.3f, kDt);
  fade->FadeOut();
  runFor(0.2f, kDt);
  // After 0.2 s of a 0.25 s fade out the element has to be on still, because it is switched off
  // only at the end.
  EXPECT_TRUE(picture_->enabled());
  runFor(0.1f, kDt);
  EXPECT_FALSE(picture_->enabled());
  fade->FadeIn();
  EXPECT_TRUE(picture_->enabled());  // on as soon as the fade in begins
}

TEST_F(UiFadeTest, WithoutAutomaticStartItWaitsForAnOrderAndHideImmediateShowsTheStart) {
  UiFade* fade = make([](UiFade& f) {
    f.AutomaticStart = false;
    // With this off, the configured TargetColor stays in force instead of being replaced by the
    // tint the picture had at the start.
    f.UseAcutalColorAsTarget = false;
    f.TargetColor = {0.5f, 0.2f, 0.2f, 1};
  });
  runFor(1.0f, kDt);
  EXPECT_FALSE(fade->fadeRunning());
  // The start colour is applied even though no fade has run, so a fade that waits for an order
  // keeps its picture hidden.
  expectColor(color(), Color::clear());
  fade->FadeIn();
  runFor(1.1f, kDt);
  expectColor(color(), {0.5f, 0.2f, 0.2f, 1});
  fade->HideImmediate();
  expectColor(color(), Color::clear());
}

// Neither fade is given an order and AutomaticStart is off, yet both end in destruction: a destroy
// flag is enough to set the fade going.
TEST_F(UiFadeTest, TheDestroyFlagsEndTheComponentOrTheObjectAtTheTarget) {
  UiFade* keep = make([](UiFade& f) {
    f.AutomaticStart = false;
    f.DestroyOnTarget = true;
    f.TravelDuration = 0.25f;
  });
  // A Ref becomes false once its object is destroyed, which a plain pointer could not tell. The
  // references are therefore taken before the frames that run the fade.
  Ref<UiFade> component(keep);
  Ref<GameObject> holder(&keep->gameObject());
  runFor(0.35f, kDt);
  EXPECT_FALSE(component);
  EXPECT_TRUE(holder);

  UiFade* gone = make([](UiFade& f) {
    f.AutomaticStart = false;
    f.DestroyCompletely = true;
    f.TravelDuration = 0.25f;
  });
  Ref<GameObject> object(&gone->gameObject());
  runFor(0.35f, kDt);
  // DestroyCompletely takes the whole object along, while DestroyOnTarget above leaves the object
  // and removes just the component.
  EXPECT_FALSE(object);
}

TEST_F(UiFadeTest, TextComesBeforeTextureAndNoElementRemovesTheFade) {
  GameObject* both = element<ScreenTexture>("Both");
  // The text is added after the texture, so its being chosen does not come from the order of the
  // components.
  auto* text = both->addComponent<ScreenText>();
  text->color = {1, 1, 1, 1};
  both->getComponent<ScreenTexture>()->color = kTint;
  both->addComponent<UiFade>();
  step(1, kDt);
  expectColor(text->color, Color::clear());
  expectColor(both->getComponent<ScreenTexture>()->color, kTint);

  Ref<UiFade> lonely(GameObject::create("Nothing")->addComponent<UiFade>());
  step(1, kDt);
  // With neither text nor texture to colour, the component removes itself in its first frame.
  EXPECT_FALSE(lonely);
}

class UiShwubbleTest : public parking::testing::UiFixture {
 protected:
  // The parent is set before the position, so `at` is a world position in either case. Both come
  // before the first frame, in which the component takes the coordinate it finds as its target.
  UiShwubble* make(Vector3 at, const std::function<void(UiShwubble&)>& configure = {}, GameObject* parent = nullptr) {
    GameObject* go = GameObject::create("Arrow");
    if (parent) go->transform().setParent(&parent->transform(), false);
    go->transform().setPosition(at);
    auto* s = go->addComponent<UiShwubble>();
    if (configure) configure(*s);
    step(1, kDt);
    return s;
  }
  static float x(const UiShwubble& s) { return s.transform().position().x; }
};

TEST_F(UiShwubbleTest, WithDefaultsItJumpsToTheStartAndSlidesToWhereItStood) {
  UiShwubble* s = make({0.7f, 0.4f, 3});
  EXPECT_FLOAT_EQ(s->TargetPosition, 0.7f);
  EXPECT_FLOAT_EQ(x(*s), 0.1f);
  runFor(0.5f, kDt);
  // The slide runs from 0.1 to 0.7, so halfway through its one second it is at 0.4.
  EXPECT_NEAR(x(*s), 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(s->transform().position().y, 0.4f);
  EXPECT_FLOAT_EQ(s->transform().position().z, 3.0f);
  runFor(0.5f, kDt);
  step(1, kDt);
  EXPECT_FLOAT_EQ(x(*s), 0.7f);
  EXPECT_TRUE(s->FinalPos);
  EXPECT_FALSE(s->slideRunning());
}

TEST_F(UiShwubbleTest, ASlideOutFromIdleLeavesFinalPosCleared) {
  UiShwubble* s = make({0.7f, 0.4f, 3}, [](UiShwubble& u) { u.AutomaticStart = false; });
  // Set again after the starting frame, so that the slide out begins with the arrow at 0.7
  // whatever that frame did to it.
  s->transform().setPosition({0.7f, 0.4f, 3});
  s->shwubbleOut();
  EXPECT_FALSE(s->FinalPos);
  runFor(0.5f, kDt);
  EXPECT_NEAR(x(*s), 0.4f, 1e-5f);
  runFor(0.6f, kDt);
  EXPECT_FLOAT_EQ(x(*s), 0.1f);
  EXPECT_FALSE(s->FinalPos);
}

TEST_F(UiShwubbleTest, OrdersDuringASlideQueueOnlyTheLastFromItsFixedStart) {
  UiShwubble* s = make({0.7f, 0.4f, 3});
  runFor(0.5f, kDt);
  s->shwubbleIn();
  s->shwubbleOut();
  // The order clears the flag at once, although the slide in is still running and the slide out
  // has yet to begin.
  EXPECT_FALSE(s->FinalPos);
  EXPECT_TRUE(s->orderQueued());
  runFor(0.5f, kDt);
  step(1, kDt);
  // The queued slide out starts from the target value.
  EXPECT_NEAR(x(*s), 0.7f, 1e-5f);
  EXPECT_TRUE(s->slideRunning());
  runFor(1.1f, kDt);
  EXPECT_FLOAT_EQ(x(*s), 0.1f);
  EXPECT_FALSE(s->FinalPos);
}

// The start value 0.1 now applies to y, which travels from there back to 0.8, while x and z keep
// the values they were given.
TEST_F(UiShwubbleTest, VerticalSlidesMoveOnlyY) {
  UiShwubble* s = make({0.3f, 0.8f, 2}, [](UiShwubble& u) {
    u.AlongAxis = UiShwubble::ShwubbleAxis::Vertical;
    u.TravelDuration = 0.5f;
  });
  EXPECT_FLOAT_EQ(s->transform().position().y, 0.1f);
  runFor(0.6f, kDt);
  EXPECT_EQ(s->transform().position(), Vector3(0.3f, 0.8f, 2));
}

TEST_F(UiShwubbleTest, AnimateLocalAddsTheParentsCoordinate) {
  GameObject* panel = GameObject::create("Panel");
  panel->transform().setPosition({0.2f, 0, 0});
  UiShwubble* s = make({0.5f, 0.4f, 1}, [](UiShwubble& u) { u.AnimateLocal = true; }, panel);
  // The default start of 0.1 plus the panel's 0.2.
  EXPECT_FLOAT_EQ(s->StartPosition, 0.3f);
  EXPECT_FLOAT_EQ(s->TargetPosition, 0.7f);  // its own absolute 0.5, plus the parent's 0.2
  EXPECT_FLOAT_EQ(x(*s), 0.3f);
}

// The jump to the start value is not delayed: the arrow waits at 0.1 for the full second. With the
// duration raised from 0 to 0.001 s, the first frame of the slide then completes it.
TEST_F(UiShwubbleTest, TheStartingDelayHoldsTheSlideAndTheDurationIsClamped) {
  UiShwubble* s = make({0.7f, 0.4f, 3}, [](UiShwubble& u) {
    u.StartingOffset = 1.0f;
    u.TravelDuration = 0.0f;
  });
  EXPECT_FLOAT_EQ(s->TravelDuration, 0.001f);
  runFor(0.9f, kDt);
  EXPECT_FLOAT_EQ(x(*s), 0.1f);
  runFor(0.2f, kDt);
  EXPECT_FLOAT_EQ(x(*s), 0.7f);
}

}  // namespace
