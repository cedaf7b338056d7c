/*
 * Gives the menu's screens their common tools for sliding, blending, texts, presses and prefab
 * copies. Most of them accept missing elements and then do nothing, so a screen can pass its
 * references on unchecked. Slides and routines go through menu_, which must outlive the screen.
 */
#include "game/flow/menu_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"
#include "game/ui/press_rule.h"

namespace game::flow {

void MenuScreen::slide(const Button& button, bool visible) const {
  if (button) menu_.Shwubble(button, visible, static_cast<int>(button->shwubbleParameter.fromToSide));
}

void MenuScreen::blendHudOf(const Element& element, bool visible) {
  if (!element) return;
  if (auto* hud = element->getComponent<ui::HudElement>()) hud->blend(visible);
}

void MenuScreen::blend(const Hud& hud, bool visible) {
  if (hud) hud->blend(visible);
}

void MenuScreen::enable(const Element& element, bool state) {
  if (element) element->setEnabled(state);
}

void MenuScreen::setButtonText(const Button& button, const std::string& text) {
  if (button && button->button) button->button->text = text;
}

bool MenuScreen::backTaken(const Button& back) {
  // The device's back key can be pressed while the button is null or not clickable, so both are
  // tested after it.
  return (ui::pressed(back) || ui::backPressed()) && back && back->clickable;
}

// The menu runs the routine, and ownership moves to it.
void MenuScreen::run(engine::core::Routine routine) const { menu_.startRoutine(std::move(routine)); }

void MenuScreen::setHudText(const Hud& hud, int value, const std::string& suffix) {
  if (hud && hud->textNode()) hud->setText(value, suffix, false);
}

bool MenuScreen::pressedTexture(const Hud& hud) {
  return hud && ui::pressed(hud->getComponent<engine::gui::ScreenTexture>());
}

void MenuScreen::placeCopy(const std::string& path) {
  if (auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(path)) engine::scene::instantiate(*prefab);
}

void MenuScreen::destroyCopy(const std::string& name) {
  // Removes the one object that find returns; a name that is not found is ignored.
  if (auto* go = engine::core::GameObject::find(name)) engine::core::destroy(go);
}

int MenuScreen::missionCount(int car, int theme) {
  using data::IO;
  // Neither index is checked, so callers must pass valid ones.
  return static_cast<int>(IO::Car[static_cast<size_t>(car)].Theme[static_cast<size_t>(theme)].Mission.size());
}

int MenuScreen::selectedCar() const {
  // The selection counts from 1: 5 gives index 4, and 0 gives the first car. The catalogue must
  // not be empty.
  return std::clamp(menu_.csIndex - 1, 0, static_cast<int>(data::IO::Car.size()) - 1);
}

}  // namespace game::flow
