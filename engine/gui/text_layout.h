#pragma once
// A text set in lines with one font: where each glyph goes, in pixels from the block's top-left
// corner (y down), and how big the block is. Screen texts keep one until their text or style
// changes; GUI labels set theirs every frame.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/render/draw_list_2d.h"

namespace engine::gui {

struct TextSettings {
  std::shared_ptr<Font> font;  // null: the default font
  int size = 0;                // 0: the font's own size
  FontStyle style = FontStyle::Normal;
  float lineSpacing = 1.0f;
  bool richText = false;
  float wrapWidth = 0.0f;  // break lines at spaces to stay within this width; 0: no wrapping
};

struct LaidGlyph {
  core::Rect rect;  // from the line's left end and the block's top, y down
  core::Rect uv;
  std::shared_ptr<render::Texture> texture;
  std::optional<core::Color> color;  // a colour tag's; otherwise the text's
  size_t line = 0;
};

struct TextLine {
  float top = 0.0f;
  float height = 0.0f;
  float width = 0.0f;
};

// Where a block's quads go and how they look.
struct TextPlacement {
  core::Vector2 topLeft;  // screen pixels (bottom-left origin) of the block's top-left corner
  float boxWidth = 0.0f;  // lines align within this width
  float alignment = 0.0f; // 0 left, 0.5 centre, 1 right
  core::Color color = core::Color::white();
  const core::Matrix4x4* transform = nullptr;
  const core::Rect* clip = nullptr;
};

class TextLayout {
 public:
  static TextLayout build(std::string_view text, const TextSettings& settings);

  float width() const { return width_; }
  float height() const { return height_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }

  void emit(render::DrawList2D& list, const TextPlacement& placement) const;

 private:
  friend class TextLineBreaker;
  std::vector<TextLine> lines_;
  std::vector<LaidGlyph> glyphs_;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace engine::gui
