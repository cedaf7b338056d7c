/*
 * Registers the marker under its name, with no fields to fill in.
 */
#include "game/ui/screen_overlay_control.h"

#include "engine/core/component_registry.h"

namespace game::ui {

void ScreenOverlayControl::registerType() {
  engine::core::registerComponent<ScreenOverlayControl>("ScreenOverlayControl");
}

}  // namespace game::ui
