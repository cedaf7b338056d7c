#pragma once
// The theme choice of the main menu: the car park or the canals for the selected car, each with
// its stars, the canals locked until enough stars are won.
#include "game/flow/menu_screen.h"

namespace game::flow {

class ThemeScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  bool locked() const { return locked_; }

  void refreshThemeState();
  engine::core::Routine show(bool visible);
  void input();
  // The backdrop of the screen shows only with it.
  void showUnderlay(bool visible) const;

 private:
  bool locked_ = false;
};

}  // namespace game::flow
