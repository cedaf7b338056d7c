// The UI gallery drawn by the real executable in a window (under xvfb-run) at a phone's, a
// laptop's and a full-HD screen size: each screenshot has the size asked for and shows the
// gallery's parts where the scene puts them, in their colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/support/game_screenshot.h"

namespace {

using engine::platform::Image;
using parking::testing::pixelShare;

struct ScreenSize {
  int width;
  int height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class GalleryScreenshotTest : public ::testing::TestWithParam<ScreenSize> {};

bool orange(Image::Pixel p) { return p.r > 200 && p.g > 120 && p.g < 200 && p.b < 90; }
bool magenta(Image::Pixel p) { return p.r > 200 && p.g < 60 && p.b > 200; }
bool white(Image::Pixel p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool darkBlue(Image::Pixel p) { return p.b > p.r + 20 && p.r < 90; }

TEST_P(GalleryScreenshotTest, ShowsTheToolkitAtThisSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  const ScreenSize size = GetParam();
  parking::testing::TempFolder temp;
  const Image img = parking::testing::gameScreenshot(
      PARKING_EXECUTABLE,
      "--scene ui_gallery --frames 90 --size " + std::to_string(size.width) + "x" + std::to_string(size.height), temp);
  ASSERT_EQ(img.width(), size.width);
  ASSERT_EQ(img.height(), size.height);

  // The background is the dark blue menu picture.
  EXPECT_GT(pixelShare(img, 0.0f, 0.0f, 1.0f, 1.0f, darkBlue), 0.35f);
  // The four language buttons: orange bars on the left half, in the middle band.
  EXPECT_GT(pixelShare(img, 0.03f, 0.54f, 0.48f, 0.72f, orange), 0.15f);
  // The five mission tiles across the upper band carry white numbers and star outlines.
  for (int tile = 0; tile < 5; ++tile) {
    float x = 0.06f + 0.185f * float(tile);
    EXPECT_GT(pixelShare(img, x, 0.2f, x + 0.14f, 0.45f, white), 0.003f) << "tile " << tile + 1;
  }
  // The missing picture falls back to the magenta checker on the right.
  EXPECT_GT(pixelShare(img, 0.8f, 0.54f, 0.97f, 0.72f, magenta), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryScreenshotTest,
                         ::testing::Values(ScreenSize{800, 480}, ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
