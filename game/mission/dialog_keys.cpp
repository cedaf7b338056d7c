#include "game/mission/dialog_keys.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/gui/screen_text.h"
#include "engine/input/input.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

using engine::input::Input;
using engine::input::KeyCode;

namespace {

constexpr float kSameRow = 0.05f;  // screen fractions of height within which choices share a row

}  // namespace

bool DialogKeys::enterPressed() {
  return Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter);
}

// The keys step through the choices in reading order of where they stand on the dialog (top to
// bottom, then left to right), whatever order the dialog lists them in.
int DialogKeys::update(const Choices& choices) {
  const int n = static_cast<int>(choices.size());
  if (n == 0) return -1;
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  auto place = [&](int i) {
    const auto& c = choices[static_cast<size_t>(i)];
    return c ? engine::core::Vector2(c->Position.x, c->Position.y) : engine::core::Vector2();
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const engine::core::Vector2 pa = place(a), pb = place(b);
    if (std::fabs(pa.y - pb.y) > kSameRow) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  int step = 0;
  for (KeyCode key : {KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Tab}) {
    if (Input::getKeyDown(key)) step = 1;
  }
  if (Input::getKeyDown(KeyCode::UpArrow) || Input::getKeyDown(KeyCode::LeftArrow)) step = -1;
  highlighted_ = std::clamp(highlighted_, 0, n - 1);
  const int at = static_cast<int>(std::find(order.begin(), order.end(), highlighted_) - order.begin());
  highlighted_ = order[static_cast<size_t>(((at + step) % n + n) % n)];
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
