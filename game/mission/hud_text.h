#pragma once
// The texts of the mission HUD made in code: a screen text on a child object, in the HUD font of
// the resolution class in use.
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_text.h"

namespace game::ui {
class HudElement;
}

namespace game::mission {

class HudText {
 public:
  // At screen fractions x, y with drawing order z.
  static engine::gui::ScreenText* make(engine::core::GameObject& parent, const std::string& name, float x, float y,
                                       float z, engine::gui::TextAnchor anchor, engine::core::Color colour);
  // The screen fractions of the point `gap` pixels left of a HUD element's picture, on its
  // middle line: a text anchored there by its right end stands beside the picture whatever the
  // picture's size class. `fallback` while there is no element or picture.
  static engine::core::Vector2 leftOf(const ui::HudElement* element, float gap, engine::core::Vector2 fallback);
  // The clock and the gear stand beside the speedometer, left of it: the gear this many pixels
  // away, the clock left of the gear's column.
  static float gearGap();
  static float clockGap();
};

}  // namespace game::mission
