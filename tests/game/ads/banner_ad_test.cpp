// The banner and immersive-mode components against the recording bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/banner_ad.h"
#include "game/ads/immersive_mode.h"

namespace {

using engine::android::JavaArg;
using engine::core::GameObject;
using game::ads::BannerAd;
using game::ads::BannerManager;
using game::ads::ImmersiveMode;
using ::testing::ElementsAre;

// The bridge calls of a full initialisation, in order. A new banner makes these and then the calls
// of kEnable; turning the screen repeats only these.
const std::vector<std::string> kInit = {"BannerManager.prepare", "BannerManager.loadAd", "BannerManager.showBanner"};
const std::vector<std::string> kEnable = {"BannerManager.loadAd", "BannerManager.showBanner"};

class BannerAdTest : public parking::testing::AdsFixture {
 protected:
  // The size is set while the object is inactive, so that the prepare call made on activation
  // already uses it. Argument 4 of that call is the listener.
  BannerAd* createBanner(BannerManager::BannerSize size = BannerManager::BannerSize::FullWidth90dpMaxHeight) {
    auto* go = GameObject::create("Banner");
    go->setActive(false);
    auto* banner = go->addComponent<BannerAd>();
    banner->Size = size;
    go->setActive(true);
    proxy_ = lastProxy("BannerManager", 4);
    return banner;
  }
  // The plug-in answers on its own thread.
  void fromJava(const std::string& method, engine::android::JavaArgs args = {}) {
    // After bridge_.clear() there is no prepare call to look up, so the proxy remembered earlier
    // is used. No frame runs here: a test that needs the game thread to react must step
    // afterwards.
    if (auto latest = lastProxy("BannerManager", 4)) proxy_ = latest;
    ASSERT_TRUE(proxy_);
    std::thread java([&] { proxy_->invoke(method, args); });
    java.join();
  }

  std::shared_ptr<engine::android::JavaProxy> proxy_;  // the last one handed to the plug-in
  static std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

TEST_F(BannerAdTest, CreatingPreparesLoadsAndShowsAndDisablingHides) {
  BannerAd* banner = createBanner();
  EXPECT_EQ(calls(), concat(kInit, kEnable));
  auto prepare = bridge_.lastCall("BannerManager", "prepare");
  EXPECT_EQ(*prepare->args[0].asString(), game::ads::AdSettings::kTestBannerAdUnit);
  EXPECT_EQ(prepare->args[1].asObject()->name, "SMART_BANNER");
  EXPECT_EQ(*prepare->args[2].asInt(), -81);
  EXPECT_EQ(*prepare->args[3].asInt(), 0) << "opaque black";
  EXPECT_EQ(banner->info(), "Initializing banner..");
  EXPECT_TRUE(banner->IsSeparate());

  bridge_.clear();
  // Enabling again loads and shows the banner without a second prepare.
  banner->setEnabled(false);
  banner->setEnabled(true);
  world().applicationPause(true);
  world().applicationPause(false);
  EXPECT_THAT(calls(), ElementsAre("BannerManager.hideBanner", "BannerManager.loadAd", "BannerManager.showBanner",
                                   "BannerManager.pauseAds", "BannerManager.resumeAds"));
}

TEST_F(BannerAdTest, TurningTheScreenReinitialisesOnlyTheAdaptiveBanner) {
  struct Case {
    BannerManager::BannerSize size;
    bool reinitialised;
  };
  const Case cases[] = {{BannerManager::BannerSize::FullWidth90dpMaxHeight, true},
                        {BannerManager::BannerSize::_320X50dp, false}};
  for (const Case& c : cases) {
    // The first case's banner has to go before the next is created, because a second one would
    // remove itself. The bridge survives the restart, which is why its calls are cleared below.
    freshWorld();
    engine::core::Screen::setSize(1280, 720);
    BannerAd* banner = createBanner(c.size);
    // Lets the banner run a frame in landscape before the calls and the log are cleared, so what
    // is counted afterwards comes from the turn alone.
    step();
    bridge_.clear();
    log_.clear();
    engine::core::Screen::setSize(720, 1280);
    step(3);
    EXPECT_EQ(log_.count("Screen orientation changed, reinitializing dynamic banner.."), c.reinitialised ? 1 : 0);
    EXPECT_EQ(calls(), c.reinitialised ? kInit : std::vector<std::string>{});
    // The fixed-size banner does not even record the new orientation.
    EXPECT_EQ(banner->lastOrientation() == BannerAd::ScreenOrientation::Portrait, c.reinitialised);
  }
}

TEST_F(BannerAdTest, AFailedLoadIsRetriedSixtySecondsLaterWhileEnabled) {
  BannerAd* banner = createBanner();
  fromJava("onAdFailedToLoad", {JavaArg::integer(2)});
  EXPECT_EQ(banner->info(), "Ad request failed with error NetworkError") << "set on the plug-in's thread";
  EXPECT_FALSE(log_.contains("Retrying")) << "the retry starts on the game thread";
  bridge_.clear();
  step();
  EXPECT_EQ(log_.count("Retrying to load banner ad in 60 sec.."), 1);
  // 59.5 s after the failure nothing may have been loaded, and one second more crosses the 60 s
  // mark. The bridge was cleared before the wait, so an early load would show up.
  runFor(59.5f, 0.25f);
  EXPECT_TRUE(calls().empty());
  runFor(1.0f, 0.25f);
  EXPECT_EQ(log_.count("Retrying to load banner ad now."), 1);
  // The retry loads again but does not call showBanner.
  EXPECT_THAT(calls(), ElementsAre("BannerManager.loadAd"));

  // A retry that comes due while the component is disabled is dropped.
  fromJava("onAdFailedToLoad", {JavaArg::integer(3)});
  // This step starts the wait while the component is still enabled. Disabling it calls hideBanner,
  // so the bridge is cleared only after that, and 61 s then go past the due time.
  step();
  banner->setEnabled(false);
  bridge_.clear();
  runFor(61.0f, 0.25f);
  // Still the one retry from the first half of the test.
  EXPECT_EQ(log_.count("Retrying to load banner ad now."), 1);
  EXPECT_TRUE(calls().empty());
}

TEST_F(BannerAdTest, OtherCallbacksSetTheStatusAndLog) {
  BannerAd* banner = createBanner();
  const std::pair<const char*, const char*> steps[] = {
      {"onAdOpened", "Ad expanded."}, {"onAdLeftApplication", "Ad clicked."}, {"onAdClosed", "Returned from ad."}};
  // The status is checked without running a frame, so it has to change during the callback itself.
  for (const auto& [method, info] : steps) {
    fromJava(method);
    EXPECT_EQ(banner->info(), info);
  }
  fromJava("onAdLoaded", {JavaArg::boolean(false)});
  EXPECT_EQ(banner->info(), "New ad loaded (non-personalized).");
  EXPECT_EQ(log_.count("Banner ad switched (non-personalized)."), 1);
  EXPECT_TRUE(BannerManager::IsReady());
}

TEST_F(BannerAdTest, ASecondBannerRemovesItselfWithoutTouchingThePlugin) {
  BannerAd* first = createBanner();
  first->DoNotDestroy = true;
  bridge_.clear();
  auto* second = GameObject::create("Banner2");
  // The object is already active, so the component wakes as soon as it is added. The empty call
  // list shows that it did not call prepare, which would have handed the plug-in another listener.
  second->addComponent<BannerAd>();
  step();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(GameObject::find("Banner2"), nullptr);
  EXPECT_NE(GameObject::find("Banner"), nullptr);
  EXPECT_NE(first->Identity, BannerAd().Identity) << "every instance has its own identity";
}

TEST_F(BannerAdTest, ACallbackAfterTheComponentWentFindsNobody) {
  createBanner();
  // The test holds on to the listener across the restart, as the plug-in may do, and then calls it
  // when its banner is gone. The call must neither crash nor mark the new run's manager as ready.
  auto proxy = lastProxy("BannerManager", 4);
  restart();
  std::thread java([&] { proxy->invoke("onAdFailedToLoad", {JavaArg::integer(0)}); });
  java.join();
  EXPECT_FALSE(BannerManager::IsReady());
}

TEST_F(BannerAdTest, ImmersiveModeFollowsEnablingAndComesBackAfterAPause) {
  auto* go = GameObject::create("Immersive");
  auto* mode = go->addComponent<ImmersiveMode>();
  EXPECT_TRUE(go->keptAcrossScenes());
  EXPECT_THAT(calls(), ElementsAre("AppManager.prepare", "AppManager.setImmersiveMode"));
  EXPECT_TRUE(*bridge_.lastCall("AppManager", "setImmersiveMode")->args[0].asBool());

  bridge_.clear();
  world().applicationPause(true);
  world().applicationPause(false);
  mode->setEnabled(false);
  // One call comes from the pause and return, the other from disabling. The last one carries false
  // and so switches the mode off.
  EXPECT_THAT(calls(), ElementsAre("AppManager.setImmersiveMode", "AppManager.setImmersiveMode"));
  EXPECT_FALSE(*bridge_.lastCall("AppManager", "setImmersiveMode")->args[0].asBool());

  bridge_.clear();
  // As with banners, a second instance removes its own object and leaves the plug-in alone.
  GameObject::create("Immersive2")->addComponent<ImmersiveMode>();
  step();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(GameObject::find("Immersive2"), nullptr);
}

}  // namespace
