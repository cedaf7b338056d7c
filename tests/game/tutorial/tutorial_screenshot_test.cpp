// The tutorial scene drawn by the real executable in a window (under xvfb-run) at 1280x720 once
// the first step is up: the car park in daylight, the navy text box with its white lettering at
// the bottom centre, and the speed field in the top-right corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/game_screenshot.h"

namespace {

using engine::platform::Image;
using parking::testing::pixelShare;

bool navy(Image::Pixel p) { return p.b > p.r + 40 && p.b > 60 && p.r < 80; }
bool white(Image::Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool dark(Image::Pixel p) { return p.r < 70 && p.g < 80 && p.b < 130; }
bool sky(Image::Pixel p) { return p.b > 180 && p.b > p.r + 30; }
bool green(Image::Pixel p) { return p.g > p.r + 40 && p.g > p.b + 20; }

TEST(TutorialScreenshot, TheFirstStepShowsItsTextBoxOverTheCarPark) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  parking::testing::TempFolder temp;
  const Image img = parking::testing::gameScreenshot(
      PARKING_EXECUTABLE, "--scene _tutorial_carpark --frames 300 --size 1280x720 --lang English", temp);
  ASSERT_EQ(img.width(), 1280);
  EXPECT_GT(pixelShare(img, 0.4f, 0.05f, 0.6f, 0.15f, sky), 0.8f) << "the sky over the upper deck";
  EXPECT_GT(pixelShare(img, 0.28f, 0.82f, 0.72f, 0.93f, navy), 0.6f) << "the text box";
  EXPECT_GT(pixelShare(img, 0.38f, 0.84f, 0.62f, 0.91f, white), 0.03f) << "its text";
  EXPECT_GT(pixelShare(img, 0.89f, 0.04f, 0.97f, 0.09f, dark), 0.5f) << "the speed field's dark panel";
}

// The question before the tutorial, after a tap on its notice: the green "yes" button covers the
// band its taps are read from (the right half, a quarter to a half of the height up) and no more.
TEST(TutorialScreenshot, TheQuestionsYesButtonLiesOnItsTapBand) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  parking::testing::TempFolder temp;
  const std::string script = (temp / "tap.txt").string();
  std::ofstream(script) << "2.0 mouse_down 0 640 600\n2.05 mouse_up 0 640 600\n";
  const Image img = parking::testing::gameScreenshot(
      PARKING_EXECUTABLE, "--scene tutorial_offer --frames 260 --size 1280x720 --lang English --input-script " + script,
      temp);
  ASSERT_EQ(img.width(), 1280);
  // rows from the top: the band is 0.5 to 0.75 of the height down
  EXPECT_GT(pixelShare(img, 0.54f, 0.53f, 0.94f, 0.72f, green), 0.6f) << "the yes button on its band";
  EXPECT_LT(pixelShare(img, 0.54f, 0.78f, 0.94f, 0.95f, green), 0.02f) << "nothing of it below the band";
  EXPECT_LT(pixelShare(img, 0.06f, 0.53f, 0.46f, 0.72f, green), 0.02f) << "the skip half is not green";
}

}  // namespace
