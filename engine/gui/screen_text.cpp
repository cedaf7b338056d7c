/*
 * Draws a text block around its anchor point and sets its lines anew only when something that
 * shapes them has changed. draw asks getScreenRect for the block, which asks layout, which
 * compares the public fields with the key of the cached layout. Colour, anchor, alignment and
 * offset are not in that key: they come in when the block is placed, so changing them costs no new
 * layout.
 */
#include "engine/gui/screen_text.h"

#include <cmath>

#include "engine/core/component_registry.h"

namespace engine::gui {

void ScreenText::registerType() {
  // The numbers must equal those of the enums in text_style.h, since the anchor and alignment
  // fractions are computed from them.
  core::registerEnum<FontStyle>("FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  core::registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
  core::registerEnum<TextAlignment>("TextAlignment", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
  core::registerComponent<ScreenText>("ScreenText")
      .field("text", &ScreenText::text)
      .field("font", &ScreenText::font)
      .field("fontSize", &ScreenText::fontSize)
      .field("fontStyle", &ScreenText::fontStyle)
      .field("color", &ScreenText::color)
      .field("anchor", &ScreenText::anchor)
      .field("alignment", &ScreenText::alignment)
      .field("pixelOffset", &ScreenText::pixelOffset)
      .field("lineSpacing", &ScreenText::lineSpacing)
      .field("richText", &ScreenText::richText);
}

void ScreenText::setFont(std::shared_ptr<Font> newFont) {
  font = std::move(newFont);
  // A null font leaves the colour as it was.
  if (font) color = font->color;
}

ScreenText::LayoutKey ScreenText::currentKey() const {
  return {text, font, fontSize, fontStyle, lineSpacing, richText};
}

const TextLayout& ScreenText::layout() const {
  // Compared field by field first: the common case (nothing changed) copies nothing.
  bool same = key_.fontSize == fontSize && key_.fontStyle == fontStyle && key_.lineSpacing == lineSpacing &&
              key_.richText == richText && key_.font == font && key_.text == text;
  // A fresh key_ holds size -1 while the field starts at 0, so a new element builds its layout on
  // the first call.
  if (!same) {
    key_ = currentKey();
    TextSettings s;
    s.font = font;
    s.size = fontSize;
    s.style = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    layout_ = TextLayout::build(text, s);
  }
  return layout_;
}

core::Rect ScreenText::getScreenRect() const {
  const TextLayout& l = layout();
  core::Vector2 point = anchorPixels() + pixelOffset;
  // Whole pixels keep glyphs sharp.
  float left = std::round(point.x - l.width() * horizontalFraction(anchor));
  // The anchor fraction counts downwards while screen y goes up, hence the plus. A 200 by 40 block
  // with LowerRight at (800, 100) gets left 600 and top 140, so it spans y 100 to 140.
  float top = std::round(point.y + l.height() * verticalFraction(anchor));
  return {left, top - l.height(), l.width(), l.height()};
}

void ScreenText::draw(render::DrawList2D& list) {
  core::Rect r = getScreenRect();
  TextPlacement p;
  p.topLeft = {r.x, r.y + r.height};
  p.boxWidth = r.width;
  p.alignment = alignmentFraction(alignment);
  p.color = color;
  // layout_ can be used directly because getScreenRect above has just brought it up to date.
  layout_.emit(list, p);
}

}  // namespace engine::gui
