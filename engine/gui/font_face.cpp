/*
 * Wraps FreeType faces: opens each font file once, then answers glyph index, metrics, bitmap and
 * kerning queries in whole or fractional pixels. Every public operation takes the one process-wide
 * lock, because the library object is shared and a face carries a current size and a glyph slot
 * that calls overwrite. Size-dependent queries set the size first and copy their results out
 * before the lock is released.
 */
#include "engine/gui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <mutex>

namespace engine::gui {
namespace {

// FreeType's library object is not thread-safe; every use of it or of a face goes through here.
// Never destroyed, so that faces held by statics can still close at exit.
std::mutex& freetypeLock() {
  static auto* m = new std::mutex;
  return *m;
}

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

// FreeType's 26.6 values count 64ths of a pixel, so 704 becomes 11.0.
float pixels(FT_Pos value26_6) { return static_cast<float>(value26_6) / 64.0f; }

}  // namespace

struct FontFace::Impl {
  FT_Face face = nullptr;
  int currentSize = 0;

  // Call with the lock held. The size belongs to the face and is shared by all its fonts, so it
  // may have changed since the last query.
  void setSize(int pixelSize) {
    if (currentSize == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize = pixelSize;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FontFace::~FontFace() {
  // The mutex is not recursive, so the last reference to a face must not be dropped while the lock
  // is held.
  std::lock_guard lock(freetypeLock());
  FT_Done_Face(impl_->face);
}

std::shared_ptr<FontFace> FontFace::open(const std::filesystem::path& file) {
  std::lock_guard lock(freetypeLock());
  // Faces stay open for the run: a handful of files, each used by many fonts.
  static std::map<std::filesystem::path, std::shared_ptr<FontFace>> opened;
  // Only successes are stored, so a file that failed to open is tried again next time.
  if (auto it = opened.find(file); it != opened.end()) return it->second;
  if (!library()) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_New_Face(library(), file.c_str(), 0, &impl->face) != 0) return nullptr;
  if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
    // Impl does not close its face, and no FontFace owns it yet, so it is closed by hand.
    FT_Done_Face(impl->face);
    return nullptr;
  }
  std::shared_ptr<FontFace> face(new FontFace(std::move(impl)));
  opened[file] = face;
  return face;
}

uint32_t FontFace::glyphIndex(char32_t c) const {
  std::lock_guard lock(freetypeLock());
  return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(c));
}

FontFace::SizeMetrics FontFace::metrics(int pixelSize) const {
  std::lock_guard lock(freetypeLock());
  impl_->setSize(pixelSize);
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  // FreeType's descender is normally negative, below the baseline; the sign is flipped to give a
  // distance.
  return {pixels(m.ascender), -pixels(m.descender), pixels(m.height)};
}

FontFace::Bitmap FontFace::render(uint32_t glyphIndex, int pixelSize) const {
  std::lock_guard lock(freetypeLock());
  impl_->setSize(pixelSize);
  Bitmap out;
  // On failure the caller gets the default Bitmap, whose empty coverage earns no atlas slot.
  if (FT_Load_Glyph(impl_->face, glyphIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
  FT_GlyphSlot slot = impl_->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = std::round(pixels(slot->advance.x));
  out.coverage.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Source rows are `pitch` bytes apart and may be padded, while the output is tightly packed.
    // With width 5 and pitch 8, row 2 is read from byte 16 and written at 10.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

float FontFace::kerning(uint32_t left, uint32_t right, int pixelSize) const {
  std::lock_guard lock(freetypeLock());
  if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
  impl_->setSize(pixelSize);
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(impl_->face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0.0f;
  // Rounded to whole pixels, like the advance, so adding it keeps the pen on the pixel grid.
  return std::round(pixels(delta.x));
}

}  // namespace engine::gui
