#pragma once
// A picture being painted: floating-point RGBA pixels, rows from the top, written out as PNG.
#include <filesystem>
#include <functional>
#include <vector>

#include "tools/art/rgba.h"

namespace tools::art {

class Pixmap {
 public:
  Pixmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }

  // Calls `shade(u, v, x, y)` for every pixel, u and v being the pixel centre in 0..1; the
  // result replaces the pixel. Painting by position keeps tileable textures tileable.
  void paint(const std::function<Rgba(double u, double v, int x, int y)>& shade);

  // 8-bit PNG: RGBA when `withAlpha`, otherwise RGB (alpha dropped). Throws on failure.
  void writePng(const std::filesystem::path& path, bool withAlpha) const;

 private:
  size_t index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

}  // namespace tools::art
