/*
 * Shows and hides the control-size setup together with its back button, and returns to the
 * options.
 */
#include "game/flow/control_size_screen.h"

#include "game/flow/main_menu_controller.h"

namespace game::flow {

engine::core::Routine ControlSizeScreen::show(bool visible) {
  MainMenuController::ControlSizeMenuProps& c = menu_.controlMenu;
  if (visible) {
    co_await engine::core::waitSeconds(menu_.MenuOutTime);
  } else {
    // Cleared before the slide out, whereas showing sets it only at the end.
    c.active = false;
  }
  slide(c.Back, visible);
  if (c.Node) c.Node->SetActivity(visible);
  c.active = visible;
}

void ControlSizeScreen::input() {
  if (!backTaken(menu_.controlMenu.Back)) return;
  run(menu_.VisOptions(true));
  run(menu_.VisControlMenu(false));
}

}  // namespace game::flow
