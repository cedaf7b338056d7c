// The UI gallery drawn by the real executable in a window (under xvfb-run) at a phone's, a
// laptop's and a full-HD screen size: each screenshot has the size asked for and shows the
// gallery's parts where the scene puts them, in their colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/platform/image.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::platform::Image;

struct ScreenSize {
  int width;
  int height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class GalleryScreenshotTest : public ::testing::TestWithParam<ScreenSize> {};

// Share of the pixels inside a box (fractions of the screen from the top-left) that match.
template <class Match>
float share(const Image& image, float x0, float y0, float x1, float y1, Match match) {
  int hits = 0, total = 0;
  for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y) {
    for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x) {
      ++total;
      if (match(image.pixel(x, y))) ++hits;
    }
  }
  return total ? float(hits) / float(total) : 0.0f;
}

bool orange(Image::Pixel p) { return p.r > 200 && p.g > 120 && p.g < 200 && p.b < 90; }
bool magenta(Image::Pixel p) { return p.r > 200 && p.g < 60 && p.b > 200; }
bool white(Image::Pixel p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool darkBlue(Image::Pixel p) { return p.b > p.r + 20 && p.r < 90; }

TEST_P(GalleryScreenshotTest, ShowsTheToolkitAtThisSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  const ScreenSize size = GetParam();
  parking::testing::TempFolder temp;
  std::string shot = (temp.path() / "gallery.png").string();
  std::string command = std::string(PARKING_EXECUTABLE) + " --scene ui_gallery --frames 90 --size " +
                        std::to_string(size.width) + "x" + std::to_string(size.height) + " --data-dir " +
                        temp.path().string() + " --screenshot " + shot + " > " + (temp.path() / "log.txt").string() +
                        " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  auto image = Image::readFile(shot);
  ASSERT_TRUE(image.ok()) << image.error();
  ASSERT_EQ(image.value().width(), size.width);
  ASSERT_EQ(image.value().height(), size.height);
  const Image& img = image.value();

  // The background is the dark blue menu picture.
  EXPECT_GT(share(img, 0.0f, 0.0f, 1.0f, 1.0f, darkBlue), 0.35f);
  // The four language buttons: orange bars on the left half, in the middle band.
  EXPECT_GT(share(img, 0.03f, 0.54f, 0.48f, 0.72f, orange), 0.15f);
  // The five mission tiles across the upper band carry white numbers and star outlines.
  for (int tile = 0; tile < 5; ++tile) {
    float x = 0.06f + 0.185f * float(tile);
    EXPECT_GT(share(img, x, 0.2f, x + 0.14f, 0.45f, white), 0.003f) << "tile " << tile + 1;
  }
  // The missing picture falls back to the magenta checker on the right.
  EXPECT_GT(share(img, 0.8f, 0.54f, 0.97f, 0.72f, magenta), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryScreenshotTest,
                         ::testing::Values(ScreenSize{800, 480}, ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
