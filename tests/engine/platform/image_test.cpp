/*
 * Checks the Image class by sending small pictures through PNG and JPEG encoding, decoding and
 * files on disk. PNG results are compared byte for byte, while JPEG results are compared at a few
 * sample points within a tolerance, because JPEG is lossy. Encoding, decoding and file calls
 * return a result object, so the tests look at ok() before they use the value and expect a message
 * in error() when decoding or reading fails. Most pictures come from one helper that paints four
 * coloured quadrants, which makes a swapped row or column visible.
 */
#include "engine/platform/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine::platform;
using Pixel = Image::Pixel;

// Four flat quadrants, large enough that JPEG's 8x8 blocks keep each colour.
Image quadrants(int w = 32, int h = 24) {
  Image image(w, h);
  const Pixel colours[4] = {{230, 20, 20, 255}, {20, 200, 40, 255}, {30, 40, 220, 255}, {240, 240, 240, 255}};
  // The index is built from the row half and the column half. In a 32x24 image, pixel (28, 4)
  // gives 0 + 1, the green entry, and pixel (4, 20) gives 2 + 0, the blue one.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)]);
  return image;
}

// Alpha is left out on purpose: JPEG stores none, so the JPEG test checks separately that decoding
// fills in 255.
void expectNear(Pixel actual, Pixel expected, int tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlpha) {
  Image image(3, 2);
  image.setPixel(0, 0, {255, 0, 0, 255});
  // The half and fully transparent pixels keep non-zero colours, so a codec path that
  // premultiplied colour by alpha or dropped hidden colour would fail the comparison below.
  image.setPixel(1, 0, {0, 255, 0, 128});
  image.setPixel(2, 0, {0, 0, 255, 0});
  image.setPixel(0, 1, {10, 20, 30, 40});
  image.setPixel(1, 1, {200, 100, 50, 255});
  image.setPixel(2, 1, {1, 2, 3, 4});
  auto png = image.encodePng();
  ASSERT_TRUE(png.ok()) << png.error();
  auto decoded = Image::decode(std::span<const uint8_t>(png.value()));
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded->width(), 3);
  EXPECT_EQ(decoded->height(), 2);
  EXPECT_EQ(decoded->pixels(), image.pixels());
}

TEST(Image, JpegRoundTripKeepsSizeRowOrderAndRoughColours) {
  const Image image = quadrants();
  for (int quality : {100, 75}) {
    SCOPED_TRACE(quality);
    auto jpeg = image.encodeJpeg(quality);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    auto decoded = Image::decode(std::span<const uint8_t>(jpeg.value()));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(decoded->width(), 32);
    ASSERT_EQ(decoded->height(), 24);
    // The points lie well inside the quadrants, away from the borders at x = 16 and y = 12 where
    // lossy coding mixes colours. A picture decoded upside down would show blue instead of red at
    // (4, 4).
    for (auto [x, y] : {std::pair{4, 4}, {28, 4}, {4, 20}, {28, 20}}) {
      expectNear(decoded->pixel(x, y), image.pixel(x, y), 12);
      EXPECT_EQ(decoded->pixel(x, y).a, 255);
    }
  }
}

TEST(Image, HigherJpegQualityGivesLargerFiles) {
  Image noisy(64, 64);
  // A fixed seed repeats the same noise on each run. Noise has detail that a lower quality must
  // throw away, so the size difference is large.
  std::srand(7);
  for (uint8_t& b : noisy.pixels()) b = static_cast<uint8_t>(std::rand());
  EXPECT_GT(noisy.encodeJpeg(100).value().size(), noisy.encodeJpeg(20).value().size());
}

TEST(Image, GarbageAndDamagedDataFailWithAMessage) {
  const std::vector<uint8_t> png = quadrants().encodePng().value();
  const std::vector<uint8_t> jpeg = quadrants().encodeJpeg(90).value();
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"png signature then garbage", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"jpeg signature then garbage", {0xff, 0xd8, 0xff, 0x00, 0x13, 0x37, 0x42}},
      {"png cut short", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
      {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = Image::decode(std::span<const uint8_t>(c.bytes));
    EXPECT_FALSE(decoded.ok());
    EXPECT_FALSE(decoded.error().empty());
  }
}

TEST(Image, RefusesToEncodeWhatCannotBeEncoded) {
  EXPECT_FALSE(Image().encodePng().ok());
  EXPECT_FALSE(Image().encodeJpeg().ok());
  // 0 and 101 lie just outside the accepted qualities; 100 and 20 succeed in the tests above.
  EXPECT_FALSE(quadrants().encodeJpeg(0).ok());
  EXPECT_FALSE(quadrants().encodeJpeg(101).ok());
  // A 2x2 image needs 2 * 2 * 4 = 16 bytes. With 15 the constructor yields an empty image instead
  // of keeping a buffer that pixel access could overrun.
  EXPECT_TRUE(Image(2, 2, std::vector<uint8_t>(15)).empty()) << "pixel data of the wrong size";
}

TEST(Image, FilesAreWrittenInTheFormatOfTheirExtension) {
  parking::testing::TempFolder folder;
  const Image image = quadrants();
  ASSERT_TRUE(image.writeFile(folder / "a.png").ok());
  ASSERT_TRUE(image.writeFile(folder / "b.JPG", 95).ok());
  // The first byte tells the formats apart: a PNG signature starts with 0x89 and a JPEG stream
  // with 0xff. The upper-case extension shows that the choice ignores case.
  EXPECT_EQ(readFileBytes(folder / "a.png").value()[0], 0x89);
  EXPECT_EQ(readFileBytes(folder / "b.JPG").value()[0], 0xff);
  auto png = Image::readFile(folder / "a.png");
  auto jpeg = Image::readFile(folder / "b.JPG");
  ASSERT_TRUE(png.ok() && jpeg.ok());
  EXPECT_EQ(png->pixels(), image.pixels());
  expectNear(jpeg->pixel(28, 20), image.pixel(28, 20), 12);

  EXPECT_FALSE(image.writeFile(folder / "c.gif").ok());
  auto missing = Image::readFile(folder / "missing.png");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("missing.png"), std::string::npos);
}

}  // namespace
