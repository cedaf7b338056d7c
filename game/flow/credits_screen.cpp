/*
 * Brings the credits in and out as a timed sequence of headers, names, disclaimer, logos and back
 * button. Both directions run through the same steps in the same order, and only showing waits
 * first for the previous menu to leave.
 */
#include "game/flow/credits_screen.h"

#include "game/flow/main_menu_controller.h"

namespace game::flow {

using engine::core::waitSeconds;

void CreditsScreen::hideLogos() const {
  const MainMenuController::CreditsMenuProps& c = menu_.creditsMenu;
  for (const Element& logo : {c.logoA, c.logoB, c.logoC}) enable(logo, false);
}

engine::core::Routine CreditsScreen::show(bool visible) {
  MainMenuController::CreditsMenuProps& c = menu_.creditsMenu;
  const float b = menu_.BlendInOffset;
  if (visible) {
    co_await waitSeconds(menu_.MenuOutTime);
  } else {
    c.active = false;
  }
  slide(c.header, visible);
  co_await waitSeconds(b);
  slide(c.names, visible);
  co_await waitSeconds(b);
  // The second header and names slide with the sides of the first ones.
  if (c.stHeader && c.header) {
    // The second column takes its side from the first header, so changing that header's parameter
    // moves both; if either is absent, the step is skipped but its pause remains.
    menu_.Shwubble(c.stHeader, visible, static_cast<int>(c.header->shwubbleParameter.fromToSide));
  }
  co_await waitSeconds(b);
  if (c.stNames && c.names) menu_.Shwubble(c.stNames, visible, static_cast<int>(c.names->shwubbleParameter.fromToSide));
  co_await waitSeconds(b);
  slide(c.disclaimer, visible);
  co_await waitSeconds(b + 0.3f);
  // Logos are switched on or off at once instead of sliding, half an offset apart.
  enable(c.logoA, visible);
  co_await waitSeconds(0.5f * b);
  enable(c.logoB, visible);
  co_await waitSeconds(0.5f * b);
  enable(c.logoC, visible);
  co_await waitSeconds(b);
  slide(c.back, visible);
  c.active = visible;
}

void CreditsScreen::input() {
  if (!backTaken(menu_.creditsMenu.back)) return;
  run(menu_.VisMainMenu(true));
  run(menu_.VisCredits(false));
}

}  // namespace game::flow
