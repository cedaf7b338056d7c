#pragma once
// The press rule the screens use for their buttons: a button is pressed in a frame in which the
// primary pointer (mouse button 0, or the first touch) goes down on its element, by the
// element's hit test. There is no pressed look; a press acts at once.
#include "engine/core/ref.h"
#include "engine/gui/screen_element.h"

namespace game::ui {

// Whether the primary pointer went down on the element this frame (false for none).
bool pressed(const engine::gui::ScreenElement* element);
bool pressed(const engine::core::Ref<engine::gui::ScreenElement>& element);
// Whether the device's back key (escape) was released this frame: back and exit buttons take it
// as a press too.
bool backPressed();

}  // namespace game::ui
