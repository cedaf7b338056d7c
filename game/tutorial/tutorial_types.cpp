/*
 * Forwards to each tutorial component's own registration, so callers need only this one function.
 */
#include "game/tutorial/tutorial_types.h"

#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_first_screen.h"

namespace game::tutorial {

void registerTutorialTypes() {
  TutorialController::registerType();
  TutorialFirstScreen::registerType();
}

}  // namespace game::tutorial
