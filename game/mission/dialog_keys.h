#pragma once
// Keys in a mission's dialogs: the arrow keys (and Tab) move a highlight over the dialog's
// choices, Enter picks the highlighted one. The highlight shows as the choice's text colour.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace game::ui {
class MenuTextButton;
}

namespace game::mission {

class DialogKeys {
 public:
  using Choices = std::vector<engine::core::Ref<ui::MenuTextButton>>;

  // The highlight's colour; the others keep their own.
  static inline const engine::core::Color kHighlight{1.0f, 0.81f, 0.36f, 1.0f};

  // Puts the highlight on choices[index] (a dialog opening).
  void reset(int index) { highlighted_ = index; }
  // Moves the highlight by this frame's keys, in the order the choices stand on the screen, and
  // colours the texts; the index (in `choices`) of the choice picked with Enter this frame, or -1.
  int update(const Choices& choices);
  int highlighted() const { return highlighted_; }

  // Enter or the keypad's Enter went down this frame.
  static bool enterPressed();

 private:
  static void colour(const engine::core::Ref<ui::MenuTextButton>& choice, bool highlighted);

  int highlighted_ = 0;
};

}  // namespace game::mission
