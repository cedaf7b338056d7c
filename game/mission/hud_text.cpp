#include "game/mission/hud_text.h"

#include "engine/gui/font.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::mission {

engine::gui::ScreenText* HudText::make(engine::core::GameObject& parent, const std::string& name, float x, float y,
                                       float z, engine::gui::TextAnchor anchor, engine::core::Color colour) {
  engine::core::GameObject* go = engine::core::GameObject::create(name);
  go->transform().setParent(&parent.transform(), false);
  go->transform().setPosition({x, y, z});
  auto* text = go->addComponent<engine::gui::ScreenText>();
  text->anchor = anchor;
  text->alignment = engine::gui::TextAlignment::Center;
  const char* suffix = data::IO::Settings::SizeMode() == "hd" ? "_HD" : "_LD";
  if (auto font = engine::scene::Resources::load<engine::gui::Font>(std::string("Fonts/Hud") + suffix)) {
    text->setFont(font);
  }
  text->color = colour;
  return text;
}

}  // namespace game::mission
