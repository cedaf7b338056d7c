/*
 * Sets text in lines and turns the set lines into quads. build splits the text into runs and feeds
 * them in order to a TextLineBreaker, whose finish closes the last line and stores the height.
 * Glyphs wait in pending_ until their line ends, because the baseline depends on the tallest
 * ascender in it. emit later shifts each line for its alignment and turns y from down to up.
 */
#include "engine/gui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/rich_text.h"

namespace engine::gui {

// Places glyphs along lines, breaking at line feeds and, with a wrap width, at spaces.
class TextLineBreaker {
 public:
  TextLineBreaker(TextLayout& out, Font& font, const TextSettings& s) : out_(out), font_(font), settings_(s) {
    base_ = font.metrics(s.size, s.style);
  }

  void add(const TextRun& run) {
    // Styles are joined bit by bit, so a tag adds to the text's own style and can't remove it:
    // Bold with an italic run is 1 | 2, BoldAndItalic.
    FontStyle style = combine(settings_.style, combine(run.bold ? FontStyle::Bold : FontStyle::Normal,
                                                       run.italic ? FontStyle::Italic : FontStyle::Normal));
    int size = font_.resolveSize(run.size > 0 ? run.size : settings_.size);
    FontFace::SizeMetrics m = font_.metrics(size, style);
    for (char32_t c : run.text) {
      if (c == '\n') {
        finishLine(pending_.size());
        continue;
      }
      // Skipped so that a CR LF pair ends just one line.
      if (c == '\r') continue;
      addGlyph(c, size, style, m, run.color);
    }
  }

  void finish() {
    finishLine(pending_.size());
    out_.height_ = top_;
  }

 private:
  struct Pending {
    // Points at what Font::glyph returned, which must stay in place until the line is finished.
    const Glyph* glyph;
    float x;
    float advance;
    FontFace::SizeMetrics metrics;
    std::optional<core::Color> color;
    bool space;
  };

  void addGlyph(char32_t c, int size, FontStyle style, const FontFace::SizeMetrics& m, const std::optional<core::Color>& color) {
    bool tab = c == '\t';
    const Glyph& g = font_.glyph(tab ? U' ' : c, size, style);
    float advance = tab ? g.advance * 4.0f : g.advance;
    // Kerning applies only between neighbours of one size and style; prev_ is null at a line's
    // start.
    if (prev_ && prevSize_ == size && prevStyle_ == style) penX_ += font_.kerning(prev_->index, g.index, size, style);
    // A space or tab never starts a wrap but may hang over the edge. The check for waiting glyphs
    // keeps a glyph wider than the whole width from leaving an empty line before it.
    if (settings_.wrapWidth > 0.0f && penX_ + advance > settings_.wrapWidth && !pending_.empty() && !(c == ' ' || tab)) {
      wrap();
    }
    pending_.push_back({&g, penX_, advance, m, color, c == ' ' || tab});
    penX_ += advance;
    prev_ = &g;
    prevSize_ = size;
    prevStyle_ = style;
  }

  // Ends the line at its last space (dropped), or before the glyph that overflows.
  void wrap() {
    size_t space = pending_.size();
    // Stops before index 0: breaking at a leading space would leave an empty line.
    for (size_t i = pending_.size(); i-- > 1;) {
      if (pending_[i].space) {
        space = i;
        break;
      }
    }
    size_t keep = space < pending_.size() ? space : pending_.size();
    size_t resume = space < pending_.size() ? space + 1 : pending_.size();
    std::vector<Pending> rest(pending_.begin() + static_cast<ptrdiff_t>(resume), pending_.end());
    finishLine(keep);
    // The rest moves to the line's start. With 10-pixel glyphs and a width of 45, "ab cd"
    // overflows at d: the first line keeps "ab", c moves from 30 to 0 and d lands at 10.
    float shift = rest.empty() ? 0.0f : rest.front().x;
    for (Pending& p : rest) p.x -= shift;
    pending_ = std::move(rest);
    penX_ = pending_.empty() ? 0.0f : pending_.back().x + pending_.back().advance;
  }

  void finishLine(size_t count) {
    // An empty line takes its height from the text's base metrics; other lines only from their own
    // glyphs, so a line of small text is lower.
    float ascender = count == 0 ? base_.ascender : 0.0f;
    float height = count == 0 ? base_.lineHeight : 0.0f;
    for (size_t i = 0; i < count; ++i) {
      ascender = std::max(ascender, pending_[i].metrics.ascender);
      height = std::max(height, pending_[i].metrics.lineHeight);
    }
    TextLine line;
    line.top = top_;
    // Line spacing stretches the step to the next line, not the baseline within this one.
    line.height = height * settings_.lineSpacing;
    line.width = count == 0 ? 0.0f : pending_[count - 1].x + pending_[count - 1].advance;
    size_t index = out_.lines_.size();
    for (size_t i = 0; i < count; ++i) place(pending_[i], index, line.top + ascender);
    out_.lines_.push_back(line);
    out_.width_ = std::max(out_.width_, line.width);
    top_ += line.height;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(count));
    penX_ = 0.0f;
    prev_ = nullptr;
  }

  void place(const Pending& p, size_t line, float baseline) {
    const Glyph& g = *p.glyph;
    // A glyph without a texture takes up its advance but leaves nothing to draw.
    if (!g.texture) return;
    LaidGlyph lg;
    lg.rect = core::Rect(p.x + static_cast<float>(g.left), baseline - static_cast<float>(g.top), static_cast<float>(g.width),
                         static_cast<float>(g.height));
    lg.uv = g.uv;
    lg.texture = g.texture;
    lg.color = p.color;
    lg.line = line;
    out_.glyphs_.push_back(std::move(lg));
  }

  TextLayout& out_;
  Font& font_;
  const TextSettings& settings_;
  FontFace::SizeMetrics base_;
  std::vector<Pending> pending_;
  float penX_ = 0.0f;
  float top_ = 0.0f;
  const Glyph* prev_ = nullptr;
  int prevSize_ = 0;
  FontStyle prevStyle_ = FontStyle::Normal;
};

TextLayout TextLayout::build(std::string_view text, const TextSettings& settings) {
  TextLayout layout;
  std::shared_ptr<Font> font = settings.font ? settings.font : Font::defaultFont();
  if (!font) return layout;
  TextLineBreaker breaker(layout, *font, settings);
  for (const TextRun& run : RichText::parse(text, settings.richText)) breaker.add(run);
  // Runs even when there was no text, so an empty text still has one line of the base height.
  breaker.finish();
  return layout;
}

void TextLayout::emit(render::DrawList2D& list, const TextPlacement& p) const {
  for (const LaidGlyph& g : glyphs_) {
    const TextLine& line = lines_[g.line];
    float x = p.topLeft.x + std::round((p.boxWidth - line.width) * p.alignment);
    render::Quad2D q;
    q.texture = g.texture;
    // A glyph 4 below the block's top and 12 high, with the top at y 500, gets y 484.
    q.rect = core::Rect(x + g.rect.x, p.topLeft.y - g.rect.y - g.rect.height, g.rect.width, g.rect.height);
    q.uv = g.uv;
    q.color = g.color ? core::Color(g.color->r, g.color->g, g.color->b, g.color->a * p.color.a) : p.color;
    if (p.transform) q.transform = *p.transform;
    if (p.clip) {
      q.hasClip = true;
      q.clip = *p.clip;
    }
    list.add(std::move(q));
  }
}

}  // namespace engine::gui
