#include "game/mission/dialog_keys.h"

#include "engine/gui/screen_text.h"
#include "engine/input/input.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

using engine::input::Input;
using engine::input::KeyCode;

bool DialogKeys::enterPressed() {
  return Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter);
}

int DialogKeys::update(const Choices& choices) {
  const int n = static_cast<int>(choices.size());
  if (n == 0) return -1;
  int step = 0;
  for (KeyCode key : {KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Tab}) {
    if (Input::getKeyDown(key)) step = 1;
  }
  if (Input::getKeyDown(KeyCode::UpArrow) || Input::getKeyDown(KeyCode::LeftArrow)) step = -1;
  highlighted_ = ((highlighted_ + step) % n + n) % n;
  for (int i = 0; i < n; ++i) colour(choices[static_cast<size_t>(i)], i == highlighted_);
  return enterPressed() ? highlighted_ : -1;
}

void DialogKeys::colour(const engine::core::Ref<ui::MenuTextButton>& choice, bool highlighted) {
  if (!choice || !choice->button) return;
  engine::core::Color& c = choice->button->color;
  const engine::core::Color& want = highlighted ? kHighlight : choice->FontColor;
  c = {want.r, want.g, want.b, c.a};
}

}  // namespace game::mission
