#pragma once
// The glyph pictures of one font size and style, packed in rows into white textures whose alpha
// is the glyph's coverage. New glyphs reach their texture's pixels at the next flush (the GUI
// layer flushes every atlas at the end of each frame's GUI), so a frame's new glyphs cost one
// texture update, not one each.
#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "engine/render/texture.h"

namespace engine::gui {

class FontAtlas {
 public:
  struct Slot {
    std::shared_ptr<render::Texture> texture;
    core::Rect uv;  // v up from the bottom of the picture, as quads take it
  };

  // Pages are square, sized for about 16 glyphs of this pixel size.
  explicit FontAtlas(int pixelSize);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Places a width x height coverage picture (rows from the top); an empty one gets no slot.
  Slot add(int width, int height, const std::vector<uint8_t>& coverage);
  void flush();
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int pageSide() const { return side_; }

  // Flushes every atlas that has new glyphs.
  static void flushAll();

 private:
  struct Page;
  Page& pageFor(int width, int height);

  int side_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace engine::gui
