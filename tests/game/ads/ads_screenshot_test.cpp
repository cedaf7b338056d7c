// The desktop stand-in's test ads drawn by the real executable in a window (under xvfb-run) at
// 1280x720: the banner's orange badge and yellow card at the bottom centre, the interstitial's
// dark backdrop with its card and close button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/game_screenshot.h"

namespace {

using engine::platform::Image;
using parking::testing::pixelShare;

bool badgeOrange(Image::Pixel p) { return p.r > 210 && p.g > 90 && p.g < 140 && p.b < 60; }
bool cardYellow(Image::Pixel p) { return p.r > 240 && p.g > 225 && p.b > 150 && p.b < 200; }
bool nearBlack(Image::Pixel p) { return p.r < 30 && p.g < 30 && p.b < 35; }

Image shot(const std::string& scene, int frames) {
  parking::testing::TempFolder temp;
  return parking::testing::gameScreenshot(
      PARKING_EXECUTABLE, "--scene " + scene + " --frames " + std::to_string(frames) + " --size 1280x720", temp);
}

TEST(AdsScreenshot, TheTestBannerStandsAtTheBottomCentre) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  Image img = shot("ads_banner_overlay", 60);
  ASSERT_EQ(img.width(), 1280);
  // 640 x 100 px from x 320: the badge on its left, the card's yellow beside it.
  EXPECT_GT(pixelShare(img, 0.27f, 0.87f, 0.37f, 0.97f, badgeOrange), 0.4f);
  EXPECT_GT(pixelShare(img, 0.4f, 0.87f, 0.74f, 0.99f, cardYellow), 0.4f);
  EXPECT_LT(pixelShare(img, 0.0f, 0.87f, 0.24f, 1.0f, cardYellow), 0.01f) << "nothing left of the banner";
}

TEST(AdsScreenshot, TheTestInterstitialCoversTheScreenWithItsCloseButton) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  Image img = shot("ads_interstitial", 90);
  ASSERT_EQ(img.width(), 1280);
  EXPECT_GT(pixelShare(img, 0.0f, 0.85f, 1.0f, 1.0f, nearBlack), 0.9f) << "the backdrop below the card";
  EXPECT_GT(pixelShare(img, 0.2f, 0.2f, 0.8f, 0.28f, badgeOrange), 0.8f) << "the TEST AD band";
  EXPECT_GT(pixelShare(img, 0.2f, 0.45f, 0.8f, 0.7f, cardYellow), 0.5f);
  // The close button's white face in the top-right corner.
  EXPECT_GT(pixelShare(img, 0.93f, 0.04f, 0.975f, 0.12f, [](Image::Pixel p) { return p.r > 240 && p.g > 240 && p.b > 240; }),
            0.3f);
}

}  // namespace
