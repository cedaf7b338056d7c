#pragma once
// The credits screen of the main menu: the names in two columns, the disclaimer and the logos.
#include "game/flow/menu_screen.h"

namespace game::flow {

class CreditsScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  // The logos show only with the credits.
  void hideLogos() const;
  engine::core::Routine show(bool visible);
  void input();
};

}  // namespace game::flow
