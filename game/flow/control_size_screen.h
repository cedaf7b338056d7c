#pragma once
// The control-size setup screen of the main menu: the setup node and its way back to the options.
#include "game/flow/menu_screen.h"

namespace game::flow {

class ControlSizeScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  engine::core::Routine show(bool visible);
  void input();
};

}  // namespace game::flow
