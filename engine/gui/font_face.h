#pragma once
// One typeface file opened with FreeType, shared by every font that uses it. Safe to use from any
// thread: each call holds the one FreeType lock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::gui {

class FontFace {
 public:
  struct SizeMetrics {
    float ascender = 0.0f;    // pixels above the baseline
    float descender = 0.0f;   // pixels below it (positive)
    float lineHeight = 0.0f;  // baseline to baseline
  };
  // A rendered glyph: coverage 0..255, rows from the top.
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen position to the picture's left edge
    int top = 0;   // from the baseline up to the picture's top edge
    float advance = 0.0f;
    std::vector<uint8_t> coverage;
  };

  // The face of this file, opened once and then shared; null when it cannot be read.
  static std::shared_ptr<FontFace> open(const std::filesystem::path& file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // 0 when the face has no glyph for the character.
  uint32_t glyphIndex(char32_t c) const;
  SizeMetrics metrics(int pixelSize) const;
  Bitmap render(uint32_t glyphIndex, int pixelSize) const;
  // The pair adjustment in whole pixels (usually negative or 0).
  float kerning(uint32_t left, uint32_t right, int pixelSize) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gui
