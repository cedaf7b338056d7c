#pragma once
// A text on the screen. The text block (its widest line by its lines' heights) sits with the
// point named by `anchor` on the anchor point plus `pixelOffset`; `alignment` lines the lines up
// within the block. With `richText`, <b>, <i>, <size=N> and <color=...> tags style parts of it.
// The colour is the text's material colour: drawn as it stands (no doubling, unlike a texture's
// tint); colour tags replace it, keeping its alpha as a factor so that fades reach them too.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/gui/font.h"
#include "engine/gui/screen_element.h"
#include "engine/gui/text_layout.h"
#include "engine/gui/text_style.h"

namespace engine::gui {

class ScreenText : public ScreenElement {
 public:
  static void registerType();

  std::string text;
  std::shared_ptr<Font> font;  // null: the default font
  int fontSize = 0;            // 0: the font's own size
  FontStyle fontStyle = FontStyle::Normal;
  core::Color color = core::Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  core::Vector2 pixelOffset;
  float lineSpacing = 1.0f;
  bool richText = true;

  // Takes the font and its material colour.
  void setFont(std::shared_ptr<Font> newFont);

  core::Rect getScreenRect() const override;
  void draw(render::DrawList2D& list) override;
  // The lines as they are set now (set again when text or style changed).
  const TextLayout& layout() const;

 private:
  struct LayoutKey {
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = -1;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey currentKey() const;

  mutable LayoutKey key_;
  mutable TextLayout layout_;
};

}  // namespace engine::gui
