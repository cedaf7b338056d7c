#pragma once
// The styles of the immediate-mode GUI's controls. The default skin: dark, slightly transparent
// rounded boxes and white DejaVu text, with pictures made in code.
#include "engine/gui/gui_style.h"

namespace engine::gui {

struct GuiSkin {
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;

  static const GuiSkin& defaultSkin();
};

}  // namespace engine::gui
