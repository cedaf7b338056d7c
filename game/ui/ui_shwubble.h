#pragma once
// Slides its object along one screen axis between a start coordinate (out) and a target
// coordinate (in). An order given during a slide runs after it; of several such orders only the
// last counts.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace game::ui {

class UiShwubble : public engine::core::Component {
 public:
  enum class ShwubbleAxis { Horizontal = 0, Vertical = 1 };

  static void registerType();

  ShwubbleAxis AlongAxis = ShwubbleAxis::Horizontal;
  float StartPosition = 0.1f;
  bool ActualPositionIsTarget = true;
  float TargetPosition = 0.5f;
  float TravelDuration = 1.0f;  // seconds, used within 0.001 .. 10
  bool OffsetOnce = false;
  float StartingOffset = 0.0f;  // seconds before a slide; above 0 switches the delay on
  bool AutomaticStart = true;
  bool AnimateLocal = false;  // both coordinates count from the parent's coordinate
  // Also starts the slide in at start; it removes nothing (the slide's end is not the
  // component's end).
  bool DestroyOnTarget = false;
  // The last finished slide was a slide in; cleared when a new order is given.
  bool FinalPos = false;

  void start() override;

  void shwubbleIn();
  void shwubbleOut();

  bool slideRunning() const { return isShwubbling_; }
  bool orderQueued() const { return queued_; }

 private:
  float coordinate() const;
  void setCoordinate(float value);
  void order(bool in);
  engine::core::Routine shwubble(float from, float to, bool toFinalPos);
  engine::core::Routine queueLastOrder();

  bool useOffset_ = false;
  bool isShwubbling_ = false;
  bool queueOrderDir_ = false;
  bool queued_ = false;
  engine::core::Ref<engine::core::Transform> my_;
};

}  // namespace game::ui
