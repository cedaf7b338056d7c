#pragma once
// The steering offer between the mission selection and the loader: the right half of the
// answer band switches the steering the scene offers, the left half skips; both go on to the
// loader. Input is held back for the first 1.2 s.
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/routine.h"

namespace game::flow {

class CheckSteeringMenu : public engine::core::Component {
 public:
  enum class SwitchSteeringCollection { Arrows = 0, Wheel = 1 };

  static constexpr float kCooldown = 1.2f;

  static void registerType();

  SwitchSteeringCollection SwitchTo = SwitchSteeringCollection::Arrows;

  void start() override;
  void update() override;

  bool coolingDown() const { return cd_; }
  // Screen pixels from the bottom-left.
  const engine::core::Rect& yesArea() const { return yes_; }
  const engine::core::Rect& skipArea() const { return skip_; }

 private:
  engine::core::Routine cooldown();

  bool cd_ = true;
  bool leaving_ = false;
  engine::core::Rect yes_;
  engine::core::Rect skip_;
};

}  // namespace game::flow
