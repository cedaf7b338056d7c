/*
 * Builds HUD texts as child objects and works out where a text goes so that it stands a given
 * number of pixels left of a HUD element's picture.
 */
#include "game/mission/hud_text.h"

#include "engine/core/screen.h"
#include "engine/gui/font.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/ui/hud_element.h"

namespace game::mission {

engine::gui::ScreenText* HudText::make(engine::core::GameObject& parent, const std::string& name, float x, float y,
                                       float z, engine::gui::TextAnchor anchor, engine::core::Color colour) {
  engine::core::GameObject* go = engine::core::GameObject::create(name);
  go->transform().setParent(&parent.transform(), false);
  go->transform().setPosition({x, y, z});
  auto* text = go->addComponent<engine::gui::ScreenText>();
  text->anchor = anchor;
  text->alignment = engine::gui::TextAlignment::Center;
  // If the font fails to load, the text keeps the one it was created with.
  const char* suffix = data::IO::Settings::SizeMode() == "hd" ? "_HD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>(std::string("Fonts/Hud") + suffix)) {
    text->setFont(font);
  }
  text->color = colour;
  return text;
}

engine::core::Vector2 HudText::leftOf(const ui::HudElement* element, float gap, engine::core::Vector2 fallback) {
  const auto width = static_cast<float>(engine::core::Screen::width());
  const auto height = static_cast<float>(engine::core::Screen::height());
  const auto* picture = element ? element->getComponent<engine::gui::ScreenTexture>() : nullptr;
  // The size checks also guard the divisions below, and an element whose rectangle has no height
  // yet counts as having no picture.
  if (!picture || element->rect().height <= 0.0f || width <= 0.0f || height <= 0.0f) return fallback;
  const engine::core::Rect r = picture->getScreenRect();
  // Pixels become fractions of the screen: a picture starting at 816 on a 1000 wide screen with a
  // gap of 16 gives x 0.8.
  return {(r.xMin() - gap) / width, r.center().y / height};
}

float HudText::gearGap() { return data::IO::Settings::IsHD() ? 16.0f : 8.0f; }
float HudText::clockGap() { return data::IO::Settings::IsHD() ? 76.0f : 36.0f; }

}  // namespace game::mission
