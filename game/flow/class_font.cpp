/*
 * Chooses font and size for the text on its object from the screen's size class, once, when the
 * object awakes.
 */
#include "game/flow/class_font.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/gui/font.h"
#include "engine/gui/screen_text.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::flow {

void ClassFont::registerType() {
  engine::core::registerComponent<ClassFont>("ClassFont")
      .field("FontName", &ClassFont::FontName)
      .field("ldSize", &ClassFont::ldSize)
      .field("mdSize", &ClassFont::mdSize)
      .field("hdSize", &ClassFont::hdSize);
}

void ClassFont::awake() {
  auto* text = getComponent<engine::gui::ScreenText>();
  if (!text || FontName.empty()) return;
  const std::string mode = data::IO::Settings::SizeMode();
  // A class other than "hd" or "md" falls back to "_LD"; "Text" in class "md" loads
  // "Fonts/Text_MD".
  const std::string suffix = mode == "hd" ? "_HD" : mode == "md" ? "_MD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>("Fonts/" + FontName + suffix)) {
    text->font = font;
  } else {
    // A missing font is only logged: the text keeps the font it had, and the size below is still
    // applied.
    engine::core::Log::error("[ClassFont]: no font 'Fonts/" + FontName + suffix + "'");
  }
  const int size = mode == "hd" ? hdSize : mode == "md" ? mdSize : ldSize;
  if (size > 0) text->fontSize = size;
}

}  // namespace game::flow
