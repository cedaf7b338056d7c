#pragma once
// The mission's elapsed time: a small clock on the HUD while the car drives, and the time the
// mission took on the victory dialog.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_text.h"

namespace game::mission {

class LevelController;

class MissionTimeReadout : public engine::core::Component {
 public:
  engine::core::Vector2 hudAt{0.842f, 0.931f};  // screen fractions until the speedometer has its picture, then left of it
  engine::core::Vector2 victoryAt{0.5f, 0.19f};  // between the rank and the choices

  static void registerType();

  void start() override;
  void update() override;

  // "m:ss" for the HUD, "m:ss.t" for the dialog.
  static std::string clockText(float seconds, bool tenths);
  // "Time" in the player's language.
  static const char* caption(const std::string& language);

  engine::gui::ScreenText* hudText() const { return hud_.get(); }
  engine::gui::ScreenText* victoryText() const { return victory_.get(); }

 private:
  engine::core::Ref<LevelController> level_;
  engine::core::Ref<engine::gui::ScreenText> hud_;
  engine::core::Ref<engine::gui::ScreenText> victory_;
};

}  // namespace game::mission
