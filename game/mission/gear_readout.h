#pragma once
// The gear the player car is in, beside the speed on the HUD: "D" for any forward gear, "N" and
// "R".
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_text.h"
#include "engine/vehicle/drivetrain.h"

namespace game::mission {

class LevelController;

class GearReadout : public engine::core::Component {
 public:
  engine::core::Vector2 at{0.864f, 0.931f};  // screen fractions until the speedometer has its picture, then left of it

  static void registerType();

  void start() override;
  void update() override;

  // The letter of a drivetrain gear (0 reverse, 1 neutral, 2 first ...).
  static const char* letter(int gear);

  engine::gui::ScreenText* text() const { return text_.get(); }

 private:
  engine::core::Ref<LevelController> level_;
  engine::core::Ref<engine::vehicle::Drivetrain> drivetrain_;
  engine::core::Ref<engine::gui::ScreenText> text_;
};

}  // namespace game::mission
