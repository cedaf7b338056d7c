/*
 * Turns PNG and JPEG bytes into tightly packed RGBA pixels and back, with libpng's simplified API
 * and TurboJPEG. The signature picks the decoder, the announced size is checked before pixel
 * memory is taken, and the pixels then move into an Image. Files go through the same paths:
 * reading decodes a whole file held in memory, writing encodes fully before the file is touched.
 * Library errors come back as failed results.
 */
#include "engine/platform/image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/platform/files.h"

namespace engine::platform {
namespace {

using Bytes = std::vector<uint8_t>;

bool isPng(std::span<const uint8_t> b) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), signature, 8) == 0;
}

bool isJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

// The parameters are 64-bit so that a PNG's unsigned 32-bit sides arrive unchanged and the product
// cannot overflow once both sides have passed. The pixel limit binds before the side limit does
// for squarish pictures: 16384x2048 is exactly 2^25 and passes, 8192x8192 is refused.
bool sizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}

std::string tooLarge(int64_t w, int64_t h) {
  return "picture too large: " + std::to_string(w) + "x" + std::to_string(h);
}

// Lets a unique_ptr destroy the TurboJPEG handle, so the early error returns below need no cleanup
// of their own.
struct TjHandleCloser {
  void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjHandleCloser>;

core::Result<Image> decodePng(std::span<const uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  // libpng rejects the structure when the version does not match; the other fields must start at
  // zero.
  png.version = PNG_IMAGE_VERSION;
  // libpng frees its state itself when a call fails.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    return core::Result<Image>::failure(std::string("bad PNG: ") + png.message);
  if (!sizeAllowed(png.width, png.height)) {
    // This refusal is not a libpng failure, so the read state opened above has to be released
    // here.
    png_image_free(&png);
    return core::Result<Image>::failure(tooLarge(png.width, png.height));
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer from the format: 4 bytes a pixel
  // here. It also makes libpng convert palette, grey and 16-bit pictures to RGBA.
  png.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr))
    return core::Result<Image>::failure(std::string("bad PNG: ") + png.message);
  return Image(int(png.width), int(png.height), std::move(rgba));
}

core::Result<Image> decodeJpeg(std::span<const uint8_t> bytes) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return core::Result<Image>::failure(std::string("JPEG decoder: ") + tjGetErrorStr2(nullptr));
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());  // the tj*2 API is not const-correct
  // Reads the header alone; w and h must be known and accepted before the buffer is sized.
  if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(bytes.size()), &w, &h, &subsampling,
                          &colorspace) != 0)
    return core::Result<Image>::failure(std::string("bad JPEG: ") + tjGetErrorStr2(tj.get()));
  if (!sizeAllowed(w, h)) return core::Result<Image>::failure(tooLarge(w, h));
  Bytes rgba(size_t(w) * size_t(h) * 4);
  // A warning (such as stray bytes between markers) still leaves a whole picture.
  if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(bytes.size()), rgba.data(), w, 0, h, TJPF_RGBA, 0) !=
          0 &&
      tjGetErrorCode(tj.get()) != TJERR_WARNING)
    return core::Result<Image>::failure(std::string("bad JPEG: ") + tjGetErrorStr2(tj.get()));
  return Image(w, h, std::move(rgba));
}

std::string lowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

}  // namespace

Image::Image(int width, int height) {
  // A side of zero or less leaves the defaults: a 0x0 picture without pixels, so empty() is true.
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(size_t(width) * size_t(height) * 4, 0);
}

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
  // The sides are set only together with a buffer that matches them; pixel access and the encoders
  // rely on that.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
}

Image::Pixel Image::pixel(int x, int y) const {
  // x and y must lie inside the picture, since the index is not checked. With a width of 10, pixel
  // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels_[offset(x, y)];
  return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel p) {
  uint8_t* d = &pixels_[offset(x, y)];
  d[0] = p.r;
  d[1] = p.g;
  d[2] = p.b;
  d[3] = p.a;
}

void Image::fill(Pixel p) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setPixel(x, y, p);
}

core::Result<Image> Image::decode(std::span<const uint8_t> bytes) {
  // The largest accepted picture needs 2^25 * 4 bytes, 128 MiB, so running out of memory is
  // reported as a failed decode instead of leaving as an exception.
  try {
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
  } catch (const std::bad_alloc&) {
    return core::Result<Image>::failure("not enough memory to decode the picture");
  }
  return core::Result<Image>::failure(bytes.empty() ? "no picture data" : "not a PNG or JPEG picture");
}

core::Result<Image> Image::decode(std::string_view bytes) {
  // A view of the same bytes under another type; nothing is copied.
  return decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

core::Result<std::vector<uint8_t>> Image::encodePng() const {
  if (empty()) return core::Result<Bytes>::failure("cannot encode an empty picture");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width_);
  png.height = png_uint_32(height_);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A first pass without an output buffer tells how many bytes the PNG takes; the second call
  // compresses into a buffer of that size.
  if (!png_image_write_get_memory_size(png, size, 0, pixels_.data(), 0, nullptr))
    return core::Result<Bytes>::failure(std::string("PNG encoder: ") + png.message);
  Bytes out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels_.data(), 0, nullptr))
    return core::Result<Bytes>::failure(std::string("PNG encoder: ") + png.message);
  // The write call has put the number of bytes it produced into size.
  out.resize(size);
  return out;
}

core::Result<std::vector<uint8_t>> Image::encodeJpeg(int quality) const {
  if (empty()) return core::Result<Bytes>::failure("cannot encode an empty picture");
  if (quality < 1 || quality > 100) return core::Result<Bytes>::failure("JPEG quality must be 1..100");
  TjHandle tj(tjInitCompress());
  if (!tj) return core::Result<Bytes>::failure(std::string("JPEG encoder: ") + tjGetErrorStr2(nullptr));
  // Starting from null with size 0 makes TurboJPEG allocate the output itself, so it has to be
  // given back with tjFree on both paths below.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Full colour resolution at high quality; the usual 4:2:0 below.
  int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
  if (tjCompress2(tj.get(), pixels_.data(), width_, 0, height_, TJPF_RGBA, &jpeg, &size, subsampling, quality, 0) !=
      0) {
    // Copied into a string first, while the handle that holds the error text still exists.
    std::string message = std::string("JPEG encoder: ") + tjGetErrorStr2(tj.get());
    tjFree(jpeg);
    return core::Result<Bytes>::failure(message);
  }
  Bytes out(jpeg, jpeg + size);
  tjFree(jpeg);
  return out;
}

core::Result<Image> Image::readFile(const std::filesystem::path& path) {
  auto bytes = readFileBytes(path);
  if (!bytes) return core::Result<Image>::failure(bytes.error());
  auto image = decode(std::span<const uint8_t>(bytes.value()));
  // A decoder's message does not know the file, so the path is put in front of it.
  if (!image) return core::Result<Image>::failure(path.string() + ": " + image.error());
  return image;
}

core::Result<Image::Size> Image::readSize(const std::filesystem::path& path) {
  using SizeResult = core::Result<Size>;
  // The whole file is read, but only its header is parsed; no pixel buffer is made.
  auto bytes = readFileBytes(path);
  if (!bytes) return SizeResult::failure(bytes.error());
  std::span<const uint8_t> b(bytes.value());
  Size size;
  if (isPng(b)) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, b.data(), b.size()))
      return SizeResult::failure(path.string() + ": bad PNG: " + png.message);
    size = {int(png.width), int(png.height)};
    // The read ends after the header, so no finish call releases libpng's state.
    png_image_free(&png);
  } else if (isJpeg(b)) {
    TjHandle tj(tjInitDecompress());
    if (!tj) return SizeResult::failure(std::string("JPEG decoder: ") + tjGetErrorStr2(nullptr));
    int subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(b.data());  // the tj*2 API is not const-correct
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(b.size()), &size.width, &size.height,
                            &subsampling, &colorspace) != 0)
      return SizeResult::failure(path.string() + ": bad JPEG: " + tjGetErrorStr2(tj.get()));
  } else {
    return SizeResult::failure(path.string() + ": " + (b.empty() ? "no picture data" : "not a PNG or JPEG picture"));
  }
  // Both formats meet here, so the limits are the same as in decode.
  if (!sizeAllowed(size.width, size.height)) return SizeResult::failure(path.string() + ": " + tooLarge(size.width, size.height));
  return size;
}

core::Status Image::writeFile(const std::filesystem::path& path, int jpegQuality) const {
  const std::string ext = lowerExtension(path);
  // Starts as a failure that stays in place when neither extension below matches. "shot.JPG" has
  // been lowered to ".jpg" and takes the JPEG branch.
  core::Result<Bytes> encoded = core::Result<Bytes>::failure("unknown picture format for " + path.string() + " (use .png or .jpg)");
  if (ext == ".png") encoded = encodePng();
  if (ext == ".jpg" || ext == ".jpeg") encoded = encodeJpeg(jpegQuality);
  // Leaves before the file is opened, so a failed encoding keeps the old content.
  if (!encoded) return core::Status::failure(encoded.error());
  return writeFileAtomic(path, std::span<const uint8_t>(encoded.value()));
}

}  // namespace engine::platform
