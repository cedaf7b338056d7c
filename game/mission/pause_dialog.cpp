/*
 * Opens, reads and closes the pause dialog without keeping any state of its own; the caller holds
 * the props and decides when each step runs.
 */
#include "game/mission/pause_dialog.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

using engine::input::Input;
using engine::input::KeyCode;

bool PauseDialog::requested() { return Input::getKeyUp(KeyCode::Escape) || Input::getKeyUp(KeyCode::P); }

// Sets fixed values, so calling it every frame does no harm. It leaves active to the caller; only
// close clears it.
void PauseDialog::hold(const PauseDialogProps& dialog) {
  engine::core::Time::setTimeScale(0.0f);
  engine::audio::AudioListener::setVolume(0.0f);
  showTexts(dialog, true);
  if (dialog.Overlay) dialog.Overlay->setEnabled(true);
}

PauseDialog::Choice PauseDialog::choice(const PauseDialogProps& dialog) {
  if (ui::pressed(dialog.Exit)) return Choice::Exit;
  if (ui::pressed(dialog.Restart)) return Choice::Restart;
  if (ui::pressed(dialog.Continue)) return Choice::Continue;
  return Choice::None;
}

void PauseDialog::close(PauseDialogProps& dialog) {
  dialog.active = false;
  showTexts(dialog, false);
  if (dialog.Overlay) dialog.Overlay->setEnabled(false);
  // Volume and time scale return to 1, not to what they were before the pause, so another value
  // set earlier is lost.
  engine::audio::AudioListener::setVolume(1.0f);
  engine::core::Time::setTimeScale(1.0f);
}

void PauseDialog::showTexts(const PauseDialogProps& dialog, bool shown) {
  // The list holds pointers to the references, and each may be empty or lack a button.
  for (const auto* text : {&dialog.Exit, &dialog.Restart, &dialog.Continue, &dialog.Head}) {
    if (*text && (*text)->button) (*text)->button->setEnabled(shown);
  }
}

}  // namespace game::mission
