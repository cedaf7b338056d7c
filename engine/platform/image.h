#pragma once
// A picture in memory: RGBA, 8 bits a channel, rows from the top. Decodes PNG and JPEG from
// bytes or files and encodes both.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::platform {

class Image {
 public:
  struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
  };

  // Pictures larger than this are refused when decoded (a small file can claim a huge size).
  static constexpr int kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t(1) << 25;

  Image() = default;
  // Transparent black.
  Image(int width, int height);
  // `rgba` holds width * height * 4 bytes; a wrong size gives an empty picture.
  Image(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  Pixel pixel(int x, int y) const;
  void setPixel(int x, int y, Pixel p);
  void fill(Pixel p);

  // PNG or JPEG, told apart by their signatures.
  static core::Result<Image> decode(std::span<const uint8_t> bytes);
  static core::Result<Image> decode(std::string_view bytes);
  core::Result<std::vector<uint8_t>> encodePng() const;
  // quality 1..100; JPEG has no alpha, so it is dropped.
  core::Result<std::vector<uint8_t>> encodeJpeg(int quality = 90) const;

  static core::Result<Image> readFile(const std::filesystem::path& path);
  // The size a PNG or JPEG file announces (refused as decode would refuse it), without decoding
  // its pixels.
  struct Size {
    int width = 0;
    int height = 0;
  };
  static core::Result<Size> readSize(const std::filesystem::path& path);
  // The format follows the extension: ".png", or ".jpg"/".jpeg" (any case). Written atomically.
  core::Status writeFile(const std::filesystem::path& path, int jpegQuality = 90) const;

 private:
  size_t offset(int x, int y) const { return (size_t(y) * size_t(width_) + size_t(x)) * 4; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::platform
