// The ad prefabs in their sample scenes with the desktop stand-in behind the runtime's bridge:
// the banner is drawn as a marked test ad where its placement puts it while its component is
// enabled; the interstitial covers the screen, pauses the game, and closes with a click on its
// close button, Escape or a gamepad button, after which the component loads the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/android/desktop_ad_overlay.h"
#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/java_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/banner_ad.h"
#include "game/ads/interstitial_ad.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace std::chrono_literals;
using engine::android::DesktopAdOverlay;
using engine::core::GameObject;
using engine::core::Rect;
using engine::core::Screen;
using engine::input::Input;

class DesktopAdsSceneTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.adPlugin = parking::testing::borrowed(plugin_);
  }
  void SetUp() override {
    engine::android::DesktopAdPluginOptions o;
    o.answerDelay = 0ms;
    plugin_.setOptions(o);
    GameFixture::SetUp();
  }
  void open(const char* scene) {
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow(scene)) << scene;
    for (int i = 0; i < 4; ++i) frame();
  }
  // One frame with the 2D list emptied first (as the render backend leaves it), after the
  // plug-in's thread has answered everything so far.
  void frame() {
    plugin_.waitIdle();
    engine::render::DrawList2D::current().clear();
    step();
  }
  bool drawnAt(const Rect& r) {
    for (const auto& q : engine::render::DrawList2D::current().quads()) {
      if (!q.texture && q.rect == r) return true;
    }
    return false;
  }
  Rect screen() const { return Rect(0, 0, 1280, 720); }

  engine::android::DesktopAdPlugin plugin_;
};

TEST_F(DesktopAdsSceneTest, TheOverlayBannerIsDrawnAtItsPlaceWhileItsComponentIsEnabled) {
  open("ads_banner_overlay");
  engine::android::DesktopAdView view = plugin_.view();
  ASSERT_TRUE(view.bannerShowing);
  EXPECT_EQ(view.bannerSize, "BANNER");
  const Rect banner = DesktopAdOverlay::bannerRect(view, 1280, 720);
  EXPECT_EQ(banner, Rect(320, 0, 640, 100)) << "320 x 50 dp at the bottom centre, 2 px a dp";
  EXPECT_TRUE(drawnAt(banner));

  auto* ad = GameObject::find("BannerAd")->getComponent<game::ads::BannerAd>();
  ad->setEnabled(false);
  frame();
  EXPECT_FALSE(plugin_.view().bannerShowing);
  EXPECT_FALSE(drawnAt(banner));
  ad->setEnabled(true);
  frame();
  EXPECT_TRUE(drawnAt(banner));
}

TEST_F(DesktopAdsSceneTest, ABannerApartFromTheGameTakesAFullWidthStripBelowTheGamesView) {
  open("ads_banner_separate");
  engine::android::DesktopAdView view = plugin_.view();
  ASSERT_TRUE(view.bannerShowing);
  EXPECT_EQ(view.bannerSize, "SMART_BANNER");
  EXPECT_EQ(view.bannerPlacement, -81);
  EXPECT_EQ(view.bannerColor, (25 << 16) | (30 << 8) | 51);
  EXPECT_EQ(DesktopAdOverlay::bannerRect(view, 1280, 720), Rect(0, 0, 1280, 64)) << "360 dp high: 32 dp";
  EXPECT_EQ(DesktopAdOverlay::reservedStrip(view, 1280, 720), Rect(0, 0, 1280, 64));
  // The game's view is the window above the strip, and the strip is drawn below the view.
  EXPECT_EQ(Screen::height(), 656);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_TRUE(drawnAt(Rect(0, -64, 1280, 64)));

  GameObject::find("BannerAd")->getComponent<game::ads::BannerAd>()->setEnabled(false);
  frame();
  EXPECT_EQ(Screen::height(), 720) << "a hidden banner gives the view its rows back";
  EXPECT_FALSE(drawnAt(Rect(0, -64, 1280, 64)));
}

TEST_F(DesktopAdsSceneTest, TheInterstitialCoversTheScreenPausesTheGameAndClosesThePlayersWay) {
  const Rect close = DesktopAdOverlay::closeButtonRect(1280, 720);
  const engine::core::Vector2 onClose{close.x + close.width / 2, close.y + close.height / 2};
  struct Case {
    const char* how;
    std::function<void(bool down)> press;
    // Whether the game sees the press's release.
    std::function<bool()> releaseSeen;
    bool closes;
  };
  const Case cases[] = {
      {"a click on the close button", [&](bool down) { Input::injectMouseButton(0, down, onClose); },
       [] { return Input::getMouseButtonUp(0); }, true},
      {"Escape", [](bool down) { Input::injectKey(engine::input::KeyCode::Escape, down); },
       [] { return Input::getKeyUp(engine::input::KeyCode::Escape); }, true},
      {"the gamepad's B button",
       [](bool down) { Input::injectGamepadButton(engine::input::GamepadButton::East, down); },
       [] { return Input::getButtonUp("Cancel"); }, true},
      {"a click on the ad itself", [](bool down) { Input::injectMouseButton(0, down, {640, 360}); },
       [] { return Input::getMouseButtonUp(0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    restart();
    open("ads_interstitial");
    ASSERT_TRUE(plugin_.view().interstitialShowing) << "it opens by itself once loaded";
    const int opened = plugin_.interstitialsOpened();
    EXPECT_TRUE(drawnAt(screen()));
    EXPECT_TRUE(drawnAt(close));
    // The game lost its immersive mode meanwhile; coming back from the ad switches it on again.
    engine::android::JavaBridge::current().callStatic("com.quillonstudios.googleplayservices.AppManager",
                                                      "setImmersiveMode", {engine::android::JavaArg::boolean(false)});
    c.press(true);
    frame();
    EXPECT_EQ(plugin_.view().interstitialShowing, !c.closes) << "a press closes it";
    c.press(false);
    frame();
    EXPECT_FALSE(c.releaseSeen()) << "the release belongs to the ad, not to the game";
    frame();
    EXPECT_EQ(plugin_.view().interstitialShowing, !c.closes);
    EXPECT_EQ(drawnAt(screen()), !c.closes);
    if (!c.closes) continue;
    EXPECT_TRUE(plugin_.immersiveMode());
    auto* ad = GameObject::find("InterstitialAd")->getComponent<game::ads::InterstitialAd>();
    frame();
    EXPECT_EQ(ad->info(), "Interstitial ready to show (personalized).") << "closing loads the next one";
    EXPECT_EQ(plugin_.interstitialsOpened(), opened) << "the next one waits out the minimum delay";
  }
}

}  // namespace
