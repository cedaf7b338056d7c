#pragma once
// A marker that scenes put on their screen overlays; it has no data and no behaviour.
#include "engine/core/component.h"

namespace game::ui {

class ScreenOverlayControl : public engine::core::Component {
 public:
  static void registerType();
};

}  // namespace game::ui
