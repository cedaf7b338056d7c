#include "game/flow/primary_pointer.h"

#include "engine/input/input.h"

namespace game::flow {

using engine::input::Input;

bool PrimaryPointer::released(engine::core::Vector2& where) {
  if (Input::getMouseButtonUp(0)) {
    where = Input::mousePosition();
    return true;
  }
  // On a touch screen the mouse stays away and the first touch leads.
  if (Input::touchCount() > 0) {
    const engine::input::Touch& first = Input::touches().front();
    if (first.phase == engine::input::TouchPhase::Ended) {
      where = first.position;
      return true;
    }
  }
  return false;
}

}  // namespace game::flow
