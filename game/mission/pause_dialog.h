#pragma once
// The pause dialog of a running mission: Escape or P opens it, which freezes the game and its
// sound; it offers to continue, to restart or to leave for the menu.
#include "engine/core/ref.h"

namespace engine::gui {
class ScreenTexture;
}
namespace game::ui {
class MenuTextButton;
}

namespace game::mission {

// The dialog's parts in the scene, and whether it is open.
struct PauseDialogProps {
  engine::core::Ref<ui::MenuTextButton> Head;
  engine::core::Ref<ui::MenuTextButton> Continue;
  engine::core::Ref<ui::MenuTextButton> Restart;
  engine::core::Ref<ui::MenuTextButton> Exit;
  engine::core::Ref<engine::gui::ScreenTexture> Overlay;
  bool active = false;
};

class PauseDialog {
 public:
  enum class Choice { None, Continue, Restart, Exit };

  // Escape or P went up this frame.
  static bool requested();
  // While open: the texts and the overlay show, game time stands and the sound is off.
  static void hold(const PauseDialogProps& dialog);
  // What the player pressed this frame; leaving wins over restarting, restarting over going on.
  static Choice choice(const PauseDialogProps& dialog);
  // Closes the dialog and lets time and sound run again.
  static void close(PauseDialogProps& dialog);

 private:
  static void showTexts(const PauseDialogProps& dialog, bool shown);
};

}  // namespace game::mission
