#pragma once
// Runs the UI gallery scene: slides, shakes, counts, fades, wobbles, tile rank changes and
// caption switches in loops, so that the gallery shows the toolkit at work at any moment. Taps
// on a text button switch its caption, taps on a tile raise its rank.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/ui/complex_button.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"
#include "game/ui/ui_fade.h"
#include "game/ui/ui_shwubble.h"

namespace parking::app::demos {

class GalleryDriver : public engine::core::Component {
 public:
  static void registerType();

  engine::core::Ref<game::ui::HudElement> slider;     // slides out and back in
  engine::core::Ref<game::ui::HudElement> shaker;     // shakes with its sound
  engine::core::Ref<game::ui::HudElement> countdown;  // counts seconds down, pulsing at 4 and below
  engine::core::Ref<game::ui::HudElement> pulse;      // a low number that always pulses
  engine::core::Ref<game::ui::HudElement> meter;      // a changing number with a unit
  engine::core::Ref<game::ui::HudElement> counter;    // a number with a suffix
  engine::core::Ref<game::ui::HudElement> caption;    // a text without a number
  std::string captionText;
  std::vector<engine::core::Ref<game::ui::MenuTextButton>> buttons;
  std::vector<engine::core::Ref<game::ui::ComplexButton>> tiles;
  engine::core::Ref<game::ui::UiFade> fade;
  engine::core::Ref<game::ui::UiShwubble> wobble;
  // Made active once the scene runs: its texture builder reports its missing picture then.
  engine::core::Ref<engine::core::GameObject> fallbackDemo;
  // Mirrors the HUD for this run (the setting goes back when the gallery closes).
  bool mirroredHud = true;
  float slidePause = 3.0f;   // seconds in, then as long out (halved)
  float shakePause = 2.5f;   // seconds between shakes
  float tileHold = 4.0f;     // seconds a tile shows one difficulty
  float buttonHold = 8.0f;   // seconds the text buttons stay in

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::core::Routine slideLoop();
  engine::core::Routine shakeLoop();
  engine::core::Routine tileLoop();
  engine::core::Routine fadeLoop();
  engine::core::Routine wobbleLoop();
  engine::core::Routine buttonLoop();
  void showTiles(bool visible);
  void updateLabels();
  void handleTaps();

  bool restoreMirror_ = false;
  int difficultyShift_ = 0;
  int altCaption_ = 0;
  std::vector<int> tileRanks_;
};

}  // namespace parking::app::demos
