#include "game/ui/press_rule.h"

#include "engine/input/input.h"

namespace game::ui {

using engine::input::Input;

bool pressed(const engine::gui::ScreenElement* element) {
  if (!element) return false;
  if (Input::getMouseButtonDown(0)) return element->hitTest(Input::mousePosition());
  // A real touch screen keeps the mouse away: then the first touch is the primary pointer.
  if (Input::touchCount() > 0) {
    const engine::input::Touch& first = Input::touches().front();
    return first.phase == engine::input::TouchPhase::Began && element->hitTest(first.position);
  }
  return false;
}

bool pressed(const engine::core::Ref<engine::gui::ScreenElement>& element) { return pressed(element.get()); }

bool backPressed() { return Input::getKeyUp(engine::input::KeyCode::Escape); }

}  // namespace game::ui
