#pragma once
// The texts of the mission HUD made in code: a screen text on a child object, in the HUD font of
// the resolution class in use.
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/gui/screen_text.h"

namespace game::mission {

class HudText {
 public:
  // At screen fractions x, y with drawing order z.
  static engine::gui::ScreenText* make(engine::core::GameObject& parent, const std::string& name, float x, float y,
                                       float z, engine::gui::TextAnchor anchor, engine::core::Color colour);
};

}  // namespace game::mission
