#pragma once
// The primary pointer of the screens that act on a release (the privacy dialog, the control-size
// editor, the steering offer): mouse button 0, or the first touch on a touch screen.
#include "engine/core/vector2.h"

namespace game::flow {

class PrimaryPointer {
 public:
  // Whether the primary pointer was released this frame; `where` gets the release point in
  // pixels from the bottom-left corner.
  static bool released(engine::core::Vector2& where);
};

}  // namespace game::flow
