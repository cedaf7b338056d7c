#pragma once
// What every screen of the main menu shares: the menu it belongs to, whose routines run its
// slides, and the ways its elements come and go.
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine::gui {
class ScreenTexture;
}
namespace game::ui {
class HudElement;
class MenuTextButton;
}  // namespace game::ui

namespace game::flow {

class MainMenuController;

class MenuScreen {
 public:
  using Button = engine::core::Ref<ui::MenuTextButton>;
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;
  using Hud = engine::core::Ref<ui::HudElement>;

  explicit MenuScreen(MainMenuController& menu) : menu_(menu) {}

 protected:
  // Slides a text button in or out from the side its parameters name.
  void slide(const Button& button, bool visible) const;
  // Blends the screen element on the object of `element`, if it has one.
  static void blendHudOf(const Element& element, bool visible);
  static void blend(const Hud& hud, bool visible);
  static void enable(const Element& element, bool state);
  static void setButtonText(const Button& button, const std::string& text);
  // A text button is taken when pressed (or on Back) while it is clickable.
  static bool backTaken(const Button& back);
  void run(engine::core::Routine routine) const;
  static void setHudText(const Hud& hud, int value, const std::string& suffix);
  static bool pressedTexture(const Hud& hud);
  // A copy of a prefab of "Prefabs/Gui" placed on the screen, and its removal by name.
  static void placeCopy(const std::string& path);
  static void destroyCopy(const std::string& name);
  // How many missions the catalogue's car `car` has in `theme`.
  static int missionCount(int car, int theme);
  // The catalogue index of the car the selection shows.
  int selectedCar() const;

  MainMenuController& menu_;
};

}  // namespace game::flow
