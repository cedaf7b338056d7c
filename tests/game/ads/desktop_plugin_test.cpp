// The ad components with the desktop stand-in plug-in behind the desktop bridge: the names and
// types of the game's calls match what the stand-in defines, and callbacks from its thread reach
// the game thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads_fixture.h"
#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/desktop_java_bridge.h"
#include "engine/core/game_object.h"
#include "game/ads/ad_consent_example.h"
#include "game/ads/banner_ad.h"
#include "game/ads/immersive_mode.h"
#include "game/ads/interstitial_ad.h"

namespace {

using namespace std::chrono_literals;
using engine::core::GameObject;

class DesktopPluginTest : public parking::testing::AdsFixture {
 protected:
  void SetUp() override {
    engine::android::DesktopAdPluginOptions options;
    options.answerDelay = 0ms;
    // The interstitial goes away by itself after this time, as the first test sends no input to
    // close it.
    options.interstitialShowTime = 5ms;
    plugin_.setOptions(options);
    plugin_.install(desktop_);
    AdsFixture::SetUp();
  }
  void configure(engine::runtime::RuntimeOptions& runtimeOptions) override {
    // The base runs first and the bridge is set afterwards, or the fixture's own choice could
    // replace it. The bridge is lent, since it is a member of this class.
    AdsFixture::configure(runtimeOptions);
    runtimeOptions.bridge = parking::testing::borrowed(desktop_);
  }
  void TearDown() override {
    AdsFixture::TearDown();  // components go before the plug-in and its thread
  }
  // Frames until `done` holds, letting the plug-in's thread answer in between; false after 5 s.
  bool stepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // frame. Each round first lets the plug-in finish and then steps a frame, in which the game
    // can take up the answer.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      plugin_.waitIdle();
      frame();
    }
    return true;
  }

  engine::android::DesktopAdPlugin plugin_;
  engine::android::DesktopJavaBridge desktop_;
};

TEST_F(DesktopPluginTest, AnInterstitialLoadsOpensClosesAndIsLoadedAgain) {
  auto* go = GameObject::create("Interstitial");
  // The object stays inactive while the component is added, so OpenAutomaticallyWhenReady is set
  // before the component comes to life.
  go->setActive(false);
  auto* ad = go->addComponent<game::ads::InterstitialAd>();
  ad->OpenAutomaticallyWhenReady = true;
  go->setActive(true);
  ASSERT_TRUE(stepUntil([&] { return plugin_.interstitialsOpened() == 1; }));
  ASSERT_TRUE(stepUntil([&] { return ad->info() == "Interstitial ready to show (personalized)."; }))
      << "closing loads the next one; last: " << ad->info();
  // A second ad is loaded and automatic opening is still on, so these frames would show a second
  // opening if the delay were not kept.
  step(10);
  EXPECT_EQ(plugin_.interstitialsOpened(), 1) << "the minimum delay holds the next one back";
  EXPECT_EQ(log_.count("[AdPlugin]: interstitial opened (desktop stand-in: a test ad is shown)"), 1);
  EXPECT_FALSE(log_.contains("[JavaBridge]"));
}

TEST_F(DesktopPluginTest, TheBannerShowsWhileEnabledAndImmersiveModeIsOn) {
  auto* banner = GameObject::create("Banner")->addComponent<game::ads::BannerAd>();
  GameObject::create("Immersive")->addComponent<game::ads::ImmersiveMode>();
  ASSERT_TRUE(stepUntil([&] { return banner->info() == "New ad loaded (personalized)."; }));
  EXPECT_TRUE(plugin_.bannerShowing());
  EXPECT_TRUE(plugin_.immersiveMode());
  banner->setEnabled(false);
  // Checked without a frame in between: disabling the component hides the banner at once.
  EXPECT_FALSE(plugin_.bannerShowing());
  EXPECT_FALSE(log_.contains("[JavaBridge]"));
}

TEST_F(DesktopPluginTest, TheConsentScreenAsksASimulatedEeaUserAndTheAnswerIsKept) {
  // A simulated location is passed on in development builds only; otherwise the request would fall
  // back to the real one.
  device_.setDevelopmentBuild(true);
  auto* screen = GameObject::create("Consent")->addComponent<game::ads::AdConsentExample>();
  ASSERT_TRUE(stepUntil([&] { return screen->shouldDisplayConsentScreen; }));
  ASSERT_EQ(screen->info->AdProvidersForUsersLocation.size(), 2u);
  // One more frame lets the screen draw its buttons, whose rectangles are searched by text below.
  frame();
  engine::core::Rect no;
  for (const auto& c : screen->drawnControls()) {
    if (c.text == "No, show me generic ads") no = c.rect;
  }
  click(no.center().x, no.center().y);
  // Refusing stores false for both flags, and the game may start all the same.
  EXPECT_EQ(plugin_.storedConsent(), std::make_pair(false, false));
  EXPECT_TRUE(screen->startTheGame);
  EXPECT_FALSE(log_.contains("[JavaBridge]"));
}

}  // namespace
