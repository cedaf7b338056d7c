// Where the desktop stand-in draws its test banner: the ad's size in dp (the smart banner fills
// the width at a height that follows the screen's), scaled to a phone-like density, at the
// placement's gravity; a banner apart from the game reserves the full width.
#include <gtest/gtest.h>

#include "engine/android/desktop_ad_overlay.h"

namespace {

using engine::android::DesktopAdOverlay;
using engine::android::DesktopAdView;
using engine::core::Rect;

DesktopAdView banner(const char* size, int placement) {
  DesktopAdView v;
  v.bannerShowing = true;
  v.bannerSize = size;
  v.bannerPlacement = placement;
  return v;
}

TEST(DesktopAdOverlay, BannersStandWhereTheirGravityPutsThemAtTheirSize) {
  struct Case {
    const char* size;
    int placement;
    int width, height;
    Rect expected;
  };
  const Case cases[] = {
      {"BANNER", 81, 1280, 720, {320, 0, 640, 100}},            // bottom centre, 2 px a dp
      {"BANNER", 83, 1280, 720, {0, 0, 640, 100}},              // bottom left
      {"BANNER", 85, 1280, 720, {640, 0, 640, 100}},            // bottom right
      {"BANNER", 49, 1280, 720, {320, 620, 640, 100}},          // top centre
      {"BANNER", 53, 1280, 720, {640, 620, 640, 100}},          // top right
      {"BANNER", -81, 1280, 720, {320, 0, 640, 100}},           // apart from the game: same place
      {"LEADERBOARD", 81, 1280, 720, {0, 0, 1280, 180}},        // 728 dp is wider than the screen
      {"MEDIUM_RECTANGLE", 49, 800, 480, {200, 147, 400, 333}},  // 4/3 px a dp
      {"SMART_BANNER", 81, 1280, 720, {0, 0, 1280, 64}},        // 360 dp high: 32 dp
      {"SMART_BANNER", 81, 1920, 1080, {0, 0, 1920, 96}},
      {"SMART_BANNER", 81, 320, 480, {0, 0, 320, 50}},          // a portrait phone: 480 dp high, 50 dp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.placement << " at " << c.width << "x" << c.height);
    EXPECT_EQ(DesktopAdOverlay::bannerRect(banner(c.size, c.placement), c.width, c.height), c.expected);
  }
}

TEST(DesktopAdOverlay, OnlyABannerApartFromTheGameReservesTheFullWidth) {
  EXPECT_EQ(DesktopAdOverlay::reservedStrip(banner("BANNER", -81), 1280, 720), Rect(0, 0, 1280, 100));
  EXPECT_EQ(DesktopAdOverlay::reservedStrip(banner("BANNER", 81), 1280, 720), Rect());
}

TEST(DesktopAdOverlay, TheCloseButtonSitsInTheTopRightCorner) {
  Rect close = DesktopAdOverlay::closeButtonRect(1280, 720);
  EXPECT_EQ(close, Rect(1184, 624, 72, 72));
  EXPECT_GE(DesktopAdOverlay::closeButtonRect(320, 240).width, 36.0f) << "never below 36 px";
}

}  // namespace
