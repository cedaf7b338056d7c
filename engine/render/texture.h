#pragma once
// A picture for the GPU: loaded from PNG or JPEG files or made in code (RGBA, 8 bits a channel,
// first row at the top; or only an alpha channel over white, one byte a pixel). The GPU copy is made by the render backend when it is first drawn; the
// headless backend never makes one, but sizes and pixels work the same. A picture read from a
// file knows its size from the file's header and decodes its pixels when they are first asked for
// (when it is first drawn); it lets go of them once the GPU has them, and reads the file again if
// they are asked for later.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/result.h"

namespace engine::render {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };
// How the pixels are stored: four bytes a pixel, or one byte of alpha over white (glyph pages:
// a quarter of the memory, on the CPU and in the GPU's copy).
enum class TextureFormat { RGBA8, Alpha8 };

class Texture : public core::Asset {
 public:
  static constexpr const char* kAssetKind = "Texture";

  Texture(int width, int height, std::vector<uint8_t> rgba);
  // A plain texture of one colour.
  static std::shared_ptr<Texture> solid(int width, int height, const core::Color& color);
  // A white picture whose alpha alone is stored, one byte a pixel, transparent everywhere.
  static std::shared_ptr<Texture> alphaOnly(int width, int height);
  // A PNG or JPEG picture, or why it cannot be read.
  static core::Result<std::shared_ptr<Texture>> decode(std::span<const uint8_t> bytes);
  // A picture file decoded now (the file may go away afterwards).
  static core::Result<std::shared_ptr<Texture>> readFile(const std::filesystem::path& file);
  // A picture file whose header is sound; its pixels are decoded from the file when first needed
  // (the loader of "Textures/..." and the other content pictures).
  static core::Result<std::shared_ptr<Texture>> openFile(const std::filesystem::path& file);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // 4 for RGBA8, 1 for Alpha8.
  int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
  // width * height * bytesPerPixel() bytes, rows from the top.
  const std::vector<uint8_t>& pixels() const;
  void setPixels(std::vector<uint8_t> rgba);
  // The pixels to change in place (a picture read from a file becomes the caller's); the change
  // reaches the GPU after markChanged().
  std::vector<uint8_t>& editPixels();
  void markChanged() { ++version_; }
  core::Color pixel(int x, int y) const;

  TextureFilter filter = TextureFilter::Trilinear;
  TextureWrap wrap = TextureWrap::Repeat;
  // Smaller copies for distant sampling, made on the GPU with the upload.
  bool mipmaps = true;

  uint64_t version() const { return version_; }
  // Frees the pixels of a picture read from a file (they can be read again); others keep theirs.
  void releasePixels();
  bool holdsPixels() const { return !released_; }

 private:
  struct FromFile {};
  Texture(FromFile, int width, int height, std::filesystem::path file);
  struct AlphaOnly {};
  Texture(AlphaOnly, int width, int height);
  size_t byteCount() const { return static_cast<size_t>(width_) * height_ * bytesPerPixel(); }

  int width_;
  int height_;
  TextureFormat format_ = TextureFormat::RGBA8;
  mutable std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  std::filesystem::path file_;  // where the pixels came from, if from a file
  mutable bool released_ = false;
};

}  // namespace engine::render
