/*
 * Keeps a picture's pixels on the CPU, made in code or decoded through platform::Image. file_ and
 * released_ carry the lazy state: only a picture with a file_ can drop its pixels, and the next
 * pixels() call reads them back. Editing or replacing the pixels clears file_, so changed pixels
 * are not dropped in favour of the file's.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/image.h"

namespace engine::render {
namespace {
// Adding 0.5 rounds to the nearest step where the cast alone would cut down: 0.5 becomes 127.5 +
// 0.5 = 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(std::move(rgba)) {
  // A short buffer is filled up with zeros and a long one is cut, so every clamped position in
  // pixel() has its four bytes.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

std::shared_ptr<Texture> Texture::solid(int width, int height, const core::Color& color) {
  // The same clamp as in the constructor, so a 0 by 0 request gives one pixel of the colour.
  std::vector<uint8_t> px(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = toByte(color.r);
    px[i + 1] = toByte(color.g);
    px[i + 2] = toByte(color.b);
    px[i + 3] = toByte(color.a);
  }
  return std::make_shared<Texture>(width, height, std::move(px));
}

Texture::Texture(AlphaOnly, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(TextureFormat::Alpha8) {
  pixels_.assign(byteCount(), 0);
}

std::shared_ptr<Texture> Texture::alphaOnly(int width, int height) {
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<Texture>(new Texture(AlphaOnly{}, width, height));
}

namespace {

core::Result<std::shared_ptr<Texture>> fromImage(core::Result<platform::Image> image) {
  if (!image) return core::Result<std::shared_ptr<Texture>>::failure(image.error());
  return std::make_shared<Texture>(image->width(), image->height(), std::move(image->pixels()));
}

}  // namespace

core::Result<std::shared_ptr<Texture>> Texture::decode(std::span<const uint8_t> bytes) {
  return fromImage(platform::Image::decode(bytes));
}

// Starts out released, so the first pixels() call does the decoding.
Texture::Texture(FromFile, int width, int height, std::filesystem::path file)
    : width_(width), height_(height), file_(std::move(file)), released_(true) {}

core::Result<std::shared_ptr<Texture>> Texture::readFile(const std::filesystem::path& file) {
  auto texture = fromImage(platform::Image::readFile(file));
  // With the path kept, releasePixels() may free these pixels; a picture from decode() has no path
  // and keeps its own.
  if (texture) texture.value()->file_ = file;
  return texture;
}

core::Result<std::shared_ptr<Texture>> Texture::openFile(const std::filesystem::path& file) {
  auto size = platform::Image::readSize(file);
  if (!size) return core::Result<std::shared_ptr<Texture>>::failure(size.error());
  return std::shared_ptr<Texture>(new Texture(FromFile{}, size->width, size->height, file));
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (released_) {
    auto image = platform::Image::readFile(file_);
    bool same = image && image->width() == width_ && image->height() == height_;
    // A file that changed or went away since gives a clear picture of the same size.
    if (!image) core::Log::warning("[Texture]: " + image.error() + "; the picture stays clear");
    else if (!same) core::Log::warning("[Texture]: " + file_.string() + " changed its size; the picture stays clear");
    // After a failed read the clear pixels count as held, so the file is not tried again until
    // releasePixels() drops them.
    pixels_ = same ? std::move(image->pixels()) : std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4, 0);
    released_ = false;
  }
  return pixels_;
}

void Texture::releasePixels() {
  if (file_.empty() || released_) return;
  // Swapping with an empty vector gives the memory up; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

std::vector<uint8_t>& Texture::editPixels() {
  // Has to come before the path is cleared, since released pixels are read from it.
  pixels();
  file_.clear();
  return pixels_;
}

void Texture::setPixels(std::vector<uint8_t> rgba) {
  // From now on the pixels are the caller's, not the file's.
  file_.clear();
  // Otherwise the next pixels() call would try to read the cleared path and overwrite the new
  // pixels.
  released_ = false;
  pixels_ = std::move(rgba);
  pixels_.resize(byteCount(), 0);
  ++version_;
}

core::Color Texture::pixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In an RGBA picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  const std::vector<uint8_t>& px = pixels();
  if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, px[i] / 255.0f};
  return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, px[i + 3] / 255.0f};
}

}  // namespace engine::render
