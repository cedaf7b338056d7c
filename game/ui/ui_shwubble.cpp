/*
 * Moves an object along one axis by writing its world position every frame. The start step turns
 * the configured values into final coordinates, puts the object at the start coordinate and may
 * begin the slide in. Later orders slide at once or, during a slide, leave their direction for a
 * single waiting routine. The running flag covers the delay as well as the movement.
 */
#include "game/ui/ui_shwubble.h"

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace game::ui {

using engine::core::Routine;
using engine::core::Vector3;

void UiShwubble::registerType() {
  using T = UiShwubble;
  engine::core::registerEnum<ShwubbleAxis>("UiShwubble/ShwubbleAxis", {{"Horizontal", 0}, {"Vertical", 1}});
  engine::core::registerComponent<T>("UiShwubble")
      .field("AlongAxis", &T::AlongAxis)
      .field("StartPosition", &T::StartPosition)
      .field("ActualPositionIsTarget", &T::ActualPositionIsTarget)
      .field("TargetPosition", &T::TargetPosition)
      .field("TravelDuration", &T::TravelDuration)
      .field("OffsetOnce", &T::OffsetOnce)
      .field("StartingOffset", &T::StartingOffset)
      .field("AutomaticStart", &T::AutomaticStart)
      .field("AnimateLocal", &T::AnimateLocal)
      .field("DestroyOnTarget", &T::DestroyOnTarget)
      .field("FinalPos", &T::FinalPos);
}

void UiShwubble::start() {
  my_ = &transform();
  // The slide divides by the duration, so it is kept above 0.
  TravelDuration = engine::core::mathf::clamp(TravelDuration, 0.001f, 10.0f);
  useOffset_ = StartingOffset > 0.0f;
  // This has to be read before the object is moved to its start coordinate below.
  if (ActualPositionIsTarget) TargetPosition = coordinate();
  if (AnimateLocal) {
    // With the parent at x 0.5, a StartPosition of 0.1 becomes 0.6. Without a parent nothing is
    // added.
    const engine::core::Transform* parent = transform().parent();
    const float p = !parent ? 0.0f : (AlongAxis == ShwubbleAxis::Vertical ? parent->position().y : parent->position().x);
    StartPosition += p;
    TargetPosition += p;
  }
  setCoordinate(StartPosition);
  if (DestroyOnTarget || AutomaticStart) startRoutine(shwubble(StartPosition, TargetPosition, true));
}

void UiShwubble::shwubbleIn() { order(true); }

void UiShwubble::shwubbleOut() { order(false); }

void UiShwubble::order(bool in) {
  FinalPos = false;
  if (isShwubbling_) {
    queueOrderDir_ = in;
    if (!queued_) startRoutine(queueLastOrder());
    return;
  }
  // An order given at rest starts from where the object stands, even if something else has moved
  // it. The slide takes the full duration however short the way is.
  startRoutine(shwubble(coordinate(), in ? TargetPosition : StartPosition, in));
}

float UiShwubble::coordinate() const {
  // Before the start step has cached the transform, the component's own one is used.
  const Vector3 p = my_ ? my_->position() : transform().position();
  return AlongAxis == ShwubbleAxis::Vertical ? p.y : p.x;
}

void UiShwubble::setCoordinate(float value) {
  engine::core::Transform* t = my_ ? my_.get() : &transform();
  // The whole position is read and written back so that the other two coordinates are kept.
  Vector3 p = t->position();
  if (AlongAxis == ShwubbleAxis::Vertical) {
    p.y = value;
  } else {
    p.x = value;
  }
  t->setPosition(p);
}

Routine UiShwubble::shwubble(float from, float to, bool toFinalPos) {
  isShwubbling_ = true;
  if (useOffset_) co_await engine::core::waitSeconds(StartingOffset);
  const float t0 = engine::core::Time::time();
  float progress = 0.0f;
  do {
    // With a duration of 0.5 seconds, 0.1 seconds gives a progress of 0.2, which puts a slide from
    // 0.1 to 0.5 at 0.18.
    progress = (engine::core::Time::time() - t0) / TravelDuration;
    setCoordinate(engine::core::mathf::lerp(from, to, progress));
    co_await engine::core::endOfFrame();
  } while (progress < 1.0f);
  // The last frame usually passes a progress of 1, so the exact end is set here.
  setCoordinate(to);
  if (useOffset_ && OffsetOnce) useOffset_ = false;
  FinalPos = toFinalPos;
  isShwubbling_ = false;
}

// The direction is read only after the wait, which is why the latest order wins.
Routine UiShwubble::queueLastOrder() {
  queued_ = true;
  while (isShwubbling_) co_await engine::core::endOfFrame();
  // From the fixed end value, not from where the object stands; on its own, so that an order
  // given during it is queued again rather than lost.
  startRoutine(queueOrderDir_ ? shwubble(StartPosition, TargetPosition, true) : shwubble(TargetPosition, StartPosition, false));
  queued_ = false;
}

}  // namespace game::ui
