#pragma once
// How one kind of immediate-mode GUI control looks: its background in each state (drawn as nine
// slices, so rounded corners keep their size), its text and the space around the text.
#include <memory>

#include "engine/core/color.h"
#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/render/texture.h"

namespace engine::gui {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

struct GuiStyleState {
  std::shared_ptr<render::Texture> background;  // null: none
  core::Color textColor = core::Color::white();
};

struct GuiStyle {
  GuiStyleState normal;
  GuiStyleState hover;   // the pointer is over it
  GuiStyleState active;  // pressed and held
  float border = 0.0f;   // pixels of the background kept unstretched at each edge
  RectOffset padding;
  std::shared_ptr<Font> font;  // null: the default font
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool richText = true;
};

}  // namespace engine::gui
