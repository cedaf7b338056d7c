/*
 * Shows the elapsed mission time through two texts that are made once at start and switched on or
 * off every frame. While the car drives, the clock is worked out live from the level run's time
 * left and is placed beside the speedometer. After a win, the dialog shows the fixed time kept by
 * MissionOutcome instead. Both pass through one formatter, which cuts fractions off instead of
 * rounding.
 */
#include "game/mission/mission_time_readout.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "game/mission/hud_text.h"
#include "game/mission/level_controller.h"
#include "game/mission/mission_outcome.h"
#include "game/ui/hud_element.h"

namespace game::mission {

namespace {

const engine::core::Color kHudColour{1.0f, 1.0f, 1.0f, 0.9f};
const engine::core::Color kVictoryColour{1.0f, 0.81f, 0.36f, 1.0f};
constexpr float kHudZ = 21.0f;
constexpr float kVictoryZ = 12.0f;  // over the victory dialog's backdrop
constexpr int kVictorySize = 28;     // pixels

}  // namespace

void MissionTimeReadout::registerType() {
  engine::core::registerComponent<MissionTimeReadout>("MissionTimeReadout")
      .field("hudAt", &MissionTimeReadout::hudAt)
      .field("victoryAt", &MissionTimeReadout::victoryAt);
}

void MissionTimeReadout::start() {
  if (auto* logic = engine::core::GameObject::find("_logic")) level_ = logic->getComponent<LevelController>();
  using engine::gui::TextAnchor;
  hud_ = HudText::make(gameObject(), "Elapsed", hudAt.x, hudAt.y, kHudZ, TextAnchor::MiddleRight, kHudColour);
  victory_ = HudText::make(gameObject(), "VictoryTime", victoryAt.x, victoryAt.y, kVictoryZ, TextAnchor::MiddleCenter,
                           kVictoryColour);
  victory_->fontSize = kVictorySize;
  hud_->setEnabled(false);
  victory_->setEnabled(false);
}

void MissionTimeReadout::update() {
  if (!level_ || !hud_ || !victory_) return;
  const LevelController& level = *level_;
  const bool driving = level.levelHasStarted && !level.levelHasFinished && level.showHud;
  hud_->setEnabled(driving);
  if (driving) {
    hud_->text = clockText(level.clock().elapsed(level.currentTime), false);
    const engine::core::Vector2 place = HudText::leftOf(level.outHUD.Speedometer.get(), HudText::clockGap(), hudAt);
    hud_->transform().setPosition({place.x, place.y, kHudZ});
  }
  // Both tests are needed: MissionOutcome is static and may still hold an earlier win, while the
  // active flag alone does not say that the time has been recorded.
  const bool won = level.FinishVictory.active && MissionOutcome::result() == MissionOutcome::Result::Won;
  victory_->setEnabled(won);
  if (won) victory_->text = std::string(caption(level.language)) + "  " + clockText(MissionOutcome::elapsed(), true);
}

std::string MissionTimeReadout::clockText(float seconds, bool tenths) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // times.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  // With tenths, whole counts tenths of a second: 75.28 s gives 752, which splits into 1 minute,
  // 15 seconds and 2 tenths, shown as 1:15.2. Without tenths it counts seconds and shows 1:15.
  const int whole = static_cast<int>(tenths ? std::floor(seconds * 10.0f) : std::floor(seconds));
  char text[32];
  if (tenths) {
    std::snprintf(text, sizeof text, "%d:%02d.%d", whole / 600, (whole / 10) % 60, whole % 10);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  }
  return text;
}

const char* MissionTimeReadout::caption(const std::string& language) {
  if (language == "German") return "Zeit";
  if (language == "French") return "Temps";
  if (language == "Russian") return "Время";
  return "Time";
}

}  // namespace game::mission
