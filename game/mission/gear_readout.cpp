/*
 * Makes a gear letter text on start and, while a run is being driven with the HUD up, fills it in
 * and places it beside the speedometer.
 */
#include "game/mission/gear_readout.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "game/mission/hud_text.h"
#include "game/mission/level_controller.h"
#include "game/ui/hud_element.h"

namespace game::mission {

namespace {

const engine::core::Color kDrive{1.0f, 1.0f, 1.0f, 0.95f};
const engine::core::Color kReverse{1.0f, 0.55f, 0.3f, 1.0f};
constexpr float kZ = 21.0f;

}  // namespace

void GearReadout::registerType() {
  engine::core::registerComponent<GearReadout>("GearReadout").field("at", &GearReadout::at);
}

void GearReadout::start() {
  if (auto* logic = engine::core::GameObject::find("_logic")) level_ = logic->getComponent<LevelController>();
  text_ = HudText::make(gameObject(), "Gear", at.x, at.y, kZ, engine::gui::TextAnchor::MiddleRight, kDrive);
  text_->setEnabled(false);
}

// Negative gears read as reverse too, and from 2 up the number is dropped: 2 and 5 both give D.
const char* GearReadout::letter(int gear) { return gear <= 0 ? "R" : gear == 1 ? "N" : "D"; }

// The car is placed by the level run after the HUD starts: its drivetrain is found once it is.
void GearReadout::update() {
  if (!level_ || !text_) return;
  if (!drivetrain_ && level_->chassis) {
    drivetrain_ = level_->chassis->gameObject().getComponent<engine::vehicle::Drivetrain>();
  }
  // showHud goes false while a dialog is open, so the letter hides with the other read-outs.
  const bool shown = drivetrain_ && level_->levelHasStarted && !level_->levelHasFinished && level_->showHud;
  text_->setEnabled(shown);
  if (!shown) return;
  // Placed anew on each shown frame, because leftOf gives back `at` until the speedometer has a
  // picture to measure.
  const engine::core::Vector2 place = HudText::leftOf(level_->outHUD.Speedometer.get(), HudText::gearGap(), at);
  text_->transform().setPosition({place.x, place.y, kZ});
  const int gear = drivetrain_->gear();
  text_->text = letter(gear);
  text_->color = gear <= 0 ? kReverse : kDrive;
}

}  // namespace game::mission
