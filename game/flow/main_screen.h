#pragma once
// The main menu's first screen: start, options, credits and exit, the links to the store and the
// social page, and the version label.
#include <string>

#include "game/flow/menu_screen.h"

namespace game::flow {

class MainScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  // "G", "S", "W" or "undefined" for the store choice.
  static std::string storeLetter(int backLink);

  void writeVersionLabel(int backLink) const;
  engine::core::Routine show(bool visible);
  void input(int backLink);
};

}  // namespace game::flow
