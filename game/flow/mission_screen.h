#pragma once
// The mission choice of the main menu: pages of six mission tiles with their ranks over a dark
// overlay; a tile stores the selection and starts the mission.
#include <string>

#include "game/flow/menu_screen.h"

namespace game::flow {

class MissionScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  // The scene a chosen mission goes through: a steering offer or the loader.
  static std::string startNow();

  int page() const { return page_; }
  void firstPage() { page_ = 0; }

  // Makes the overlay element from the screen's overlay picture.
  void createOverlay() const;
  engine::core::Routine show(bool visible);
  engine::core::Routine fadeOverlay(bool enable, bool overlayOnly);
  void input();
  // Turns the page by `f` when that page is full.
  void switchPage(int f);

 private:
  void refreshTiles(bool visible, const std::string& carName) const;
  void setTitle() const;

  int page_ = 0;
};

}  // namespace game::flow
