/*
 * Drives one element's colour over time. The start step finds the element, settles the target
 * colour, applies the starting one and may begin the first fade. Later orders either start a fade
 * or, while one is running, are remembered for a waiting routine that polls once per frame. Two
 * flags coordinate this: one marks a running fade, the other a waiting routine.
 */
#include "game/ui/ui_fade.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace game::ui {

using engine::core::Color;
using engine::core::Routine;

void UiFade::registerType() {
  using T = UiFade;
  engine::core::registerComponent<T>("UiFade")
      .field("StartingColor", &T::StartingColor)
      .field("UseAcutalColorAsTarget", &T::UseAcutalColorAsTarget)
      .field("TargetColor", &T::TargetColor)
      .field("TravelDuration", &T::TravelDuration)
      .field("OffsetOnce", &T::OffsetOnce)
      .field("StartingOffset", &T::StartingOffset)
      .field("AutomaticStart", &T::AutomaticStart)
      .field("DestroyOnTarget", &T::DestroyOnTarget)
      .field("DestroyCompletely", &T::DestroyCompletely)
      .field("FadeEqualActive", &T::FadeEqualActive);
}

void UiFade::start() {
  text_ = getComponent<engine::gui::ScreenText>();
  picture_ = getComponent<engine::gui::ScreenTexture>();
  // Text wins when the object has both elements. The choice is kept in a flag, so the picture is
  // not taken up if the text later goes away.
  isText_ = static_cast<bool>(text_);
  if (!text_ && !picture_) {
    engine::core::destroy(this);
    return;
  }
  // The duration is a divisor in the fade, so it must stay above 0.
  TravelDuration = engine::core::mathf::clamp(TravelDuration, 0.001f, 10.0f);
  useOffset_ = StartingOffset > 0.0f;
  // The element's own colour has to be read before the next step overwrites it with the starting
  // colour.
  if (UseAcutalColorAsTarget) TargetColor = color();
  setColor(StartingColor);
  if (DestroyOnTarget || AutomaticStart || DestroyCompletely) startRoutine(shwubbleColor(StartingColor, TargetColor, true));
}

void UiFade::FadeIn() { order(true); }

void UiFade::FadeOut() { order(false); }

void UiFade::order(bool in) {
  if (colorIsShwubbling_) {
    // Only the direction is replaced, so an in order followed by an out order during a fade leads
    // to a single fade out.
    queueOrderDir_ = in;
    if (!queued_) startRoutine(queueLastOrder());
    return;
  }
  startRoutine(in ? shwubbleColor(StartingColor, TargetColor, true) : shwubbleColor(TargetColor, StartingColor, false));
}

void UiFade::HideImmediate() { setColor(StartingColor); }

Color UiFade::color() const {
  if (isText_) return text_ ? text_->color : Color::clear();
  return picture_ ? picture_->color : Color::clear();
}

void UiFade::setColor(const Color& c) {
  if (isText_) {
    if (text_) text_->color = c;
  } else if (picture_) {
    picture_->color = c;
  }
}

void UiFade::setElementEnabled(bool on) {
  if (isText_) {
    if (text_) text_->setEnabled(on);
  } else if (picture_) {
    picture_->setEnabled(on);
  }
}

Routine UiFade::shwubbleColor(Color from, Color to, bool state) {
  // The flag goes up before the delay, so orders given during the wait are queued too.
  colorIsShwubbling_ = true;
  if (useOffset_) co_await engine::core::waitSeconds(StartingOffset);
  // A fade in enables the element before its first colour step; a fade out disables it only once
  // the end colour is reached.
  if (FadeEqualActive && state) setElementEnabled(true);
  const float t0 = engine::core::Time::time();
  float progress = 0.0f;
  do {
    // With a duration of 2 seconds, 0.5 seconds after the delay gives a progress of 0.25.
    progress = (engine::core::Time::time() - t0) / TravelDuration;
    setColor(Color::lerp(from, to, progress));
    co_await engine::core::endOfFrame();
  } while (progress < 1.0f);
  // Frames rarely land exactly on a progress of 1, so the end colour is set outright.
  setColor(to);
  if (FadeEqualActive) setElementEnabled(state);
  // With OffsetOnce, only fades up to the first finished one are delayed.
  if (useOffset_ && OffsetOnce) useOffset_ = false;
  colorIsShwubbling_ = false;
  if (DestroyCompletely) engine::core::destroy(&gameObject());
  if (DestroyOnTarget) engine::core::destroy(this);
}

Routine UiFade::queueLastOrder() {
  queued_ = true;
  while (colorIsShwubbling_) co_await engine::core::endOfFrame();
  // The queued run starts from the fixed end value, not from where the colour stands; it runs on
  // its own so that an order given during it is queued again rather than lost.
  startRoutine(queueOrderDir_ ? shwubbleColor(StartingColor, TargetColor, true)
                              : shwubbleColor(TargetColor, StartingColor, false));
  queued_ = false;
}

}  // namespace game::ui
