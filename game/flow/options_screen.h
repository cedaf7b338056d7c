#pragma once
// The options screen of the main menu: each option is a label and a switch that cycle the
// setting's values; it leads to the control-size setup and to the tutorial's tour, and a new
// quality level reloads the menu.
#include "game/flow/menu_screen.h"

namespace game::flow {

class OptionsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  static constexpr const char* kTutorialScene = "_tutorial_carpark";

  // The quality level the menu was loaded with.
  void rememberQuality();
  int lastQuality() const { return lastQuality_; }

  engine::core::Routine show(bool visible);
  void input();

 private:
  void cycleOptions();

  int lastQuality_ = 0;
};

}  // namespace game::flow
