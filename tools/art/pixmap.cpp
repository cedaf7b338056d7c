/*
 * Fills a picture by asking a shading function for each pixel, then converts the floating-point
 * colours to bytes and writes them as a PNG through libpng's simplified interface.
 */
#include "tools/art/pixmap.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tools::art {

namespace {

// Clamped first, so colours beyond 0..1 saturate instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Pixmap::Pixmap(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("empty picture");
}

void Pixmap::paint(const std::function<Rgba(double, double, int, int)>& shade) {
  for (int y = 0; y < height_; ++y) {
    // The half puts v at the pixel's centre: in a height of 4, row 0 gets 0.125.
    double v = (y + 0.5) / height_;
    for (int x = 0; x < width_; ++x) {
      pixels_[index(x, y)] = shade((x + 0.5) / width_, v, x, y);
    }
  }
}

void Pixmap::writePng(const std::filesystem::path& path, bool withAlpha) const {
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> bytes;
  bytes.reserve(pixels_.size() * size_t(channels));
  for (const Rgba& p : pixels_) {
    bytes.push_back(toByte(p.r));
    bytes.push_back(toByte(p.g));
    bytes.push_back(toByte(p.b));
    if (withAlpha) bytes.push_back(toByte(p.a));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width_);
  image.height = png_uint_32(height_);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::filesystem::path temp = path;
  // Written beside the target and renamed at the end, so a failed write leaves an earlier picture
  // intact.
  temp += ".part";
  if (!png_image_write_to_file(&image, temp.c_str(), 0, bytes.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
  }
  std::filesystem::rename(temp, path);
}

}  // namespace tools::art
