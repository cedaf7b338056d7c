// The night sky round a car park, drawn by the real executable in a window (under xvfb-run) at
// 1280x720: over the open roof deck the sky above the parapet is the city's warm glow at the
// horizon, darkening to a cool night blue towards the top of the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_screenshot.h"

namespace {

using engine::platform::Image;

struct Mean {
  float r = 0, g = 0, b = 0;
  float brightness() const { return (r + g + b) / 3.0f; }
};

// The mean colour inside a box (fractions of the screen from the top-left).
Mean mean(const Image& image, float x0, float y0, float x1, float y1) {
  Mean m;
  int n = 0;
  for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y) {
    for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x) {
      Image::Pixel p = image.pixel(x, y);
      m.r += p.r;
      m.g += p.g;
      m.b += p.b;
      ++n;
    }
  }
  if (n) m = {m.r / n, m.g / n, m.b / n};
  return m;
}

TEST(SkyScreenshot, TheRoofDeckLooksOutOnTheNightSky) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  parking::testing::TempFolder temp;
  // The sports coupe's first mission starts on the roof deck: the opening shot looks along it
  // with the sky over its left half.
  const Image img = parking::testing::gameScreenshot(
      PARKING_EXECUTABLE, "--theme 0 --car 4 --mission 1 --quality 1 --seconds 3 --size 1280x720", temp);
  ASSERT_EQ(img.width(), 1280);
  const Mean top = mean(img, 0.05f, 0.0f, 0.4f, 0.04f);
  const Mean glow = mean(img, 0.05f, 0.19f, 0.4f, 0.24f);
  EXPECT_GT(glow.brightness(), 50.0f) << "the city's glow over the parapet, not a black void";
  EXPECT_GT(glow.r, glow.b + 8.0f) << "the glow is warm";
  EXPECT_GT(top.b, top.r + 8.0f) << "the sky above it is a night blue";
  EXPECT_GT(glow.brightness(), top.brightness() + 15.0f) << "the top of the sky is darker than its horizon";
}

}  // namespace
