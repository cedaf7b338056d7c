// The interstitial component: readiness with the minimum delay, opening by itself, retries,
// the hand-over of callbacks to the game thread, the single instance and the test panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/interstitial_ad.h"

namespace {

using namespace std::chrono_literals;
using engine::android::JavaArg;
using engine::core::GameObject;
using game::ads::AdClock;
using game::ads::InterstitialAd;
using game::ads::InterstitialManager;
using ::testing::ElementsAre;

class InterstitialAdTest : public parking::testing::AdsFixture {
 protected:
  InterstitialAd* create(bool openAutomatically = false, const char* name = "Interstitial", bool keep = false) {
    auto* go = GameObject::create(name);
    go->setActive(false);
    auto* ad = go->addComponent<InterstitialAd>();
    ad->OpenAutomaticallyWhenReady = openAutomatically;
    ad->DoNotDestroy = keep;
    go->setActive(true);
    proxy_ = lastProxy("InterstitialManager", 1);
    return ad;
  }
  void fromJava(const std::string& method, engine::android::JavaArgs args = {}) {
    if (auto latest = lastProxy("InterstitialManager", 1)) proxy_ = latest;
    ASSERT_TRUE(proxy_);
    std::thread java([&] { proxy_->invoke(method, args); });
    java.join();
  }

  std::shared_ptr<engine::android::JavaProxy> proxy_;  // the last one handed to the plug-in
};

TEST_F(InterstitialAdTest, CreatingPreparesAndLoads) {
  create();
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.prepare", "InterstitialManager.loadAd", "InterstitialManager.loadAd"));
  EXPECT_EQ(*bridge_.lastCall("InterstitialManager", "prepare")->args[0].asString(),
            game::ads::AdSettings::kTestInterstitialAdUnit);
}

TEST_F(InterstitialAdTest, IsReadyWaitsStrictlyLongerThanTheMinimumDelay) {
  InterstitialAd* ad = create();
  fromJava("onAdLoaded", {JavaArg::boolean(true)});
  EXPECT_TRUE(ad->IsReady()) << "nothing opened yet in this run";
  InterstitialManager::OpenInterstitial();
  struct Case {
    std::chrono::milliseconds since;
    bool ready;
    const char* label;
  };
  const Case cases[] = {{0ms, false, "Not ready (60sec)"},
                        {59'500ms, false, "Not ready (0sec)"},
                        {60'000ms, false, "Not ready (0sec)"},
                        {60'500ms, true, "Show Interstitial"}};
  for (const Case& c : cases) {
    AdClock::set(InterstitialManager::LastOpened() + c.since);
    EXPECT_EQ(ad->IsReady(), c.ready) << c.since.count() << " ms";
    EXPECT_EQ(ad->showButtonLabel(), c.label) << c.since.count() << " ms";
  }
  restart();
  EXPECT_EQ(create()->showButtonLabel(), "Not yet loaded..") << "a new run has nothing loaded";
}

TEST_F(InterstitialAdTest, OpensByItselfInTheFirstFrameOnceLoadedAndThenWaitsOutTheDelay) {
  InterstitialAd* ad = create(true);
  fromJava("onAdLoaded", {JavaArg::boolean(false)});
  EXPECT_EQ(ad->info(), "Interstitial ready to show (non-personalized).");
  EXPECT_EQ(log_.count("Interstitial loaded (non-personalized)."), 1);
  bridge_.clear();
  step();
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.openInterstitial"));
  EXPECT_EQ(InterstitialManager::LastOpened(), kEpoch);
  step(5);
  EXPECT_EQ(countCalls("InterstitialManager.openInterstitial"), 1) << "the delay holds it back";

  AdClock::advance(20s);
  fromJava("onAdLoaded", {JavaArg::boolean(true)});
  EXPECT_EQ(log_.count("Next interstitial timeout is 40 seconds.."), 1);
  AdClock::advance(41s);
  step();
  EXPECT_EQ(countCalls("InterstitialManager.openInterstitial"), 2);
}

TEST_F(InterstitialAdTest, ALoadFailureIsHandedToTheGameThreadAndRetried) {
  InterstitialAd* ad = create();
  fromJava("onAdFailedToLoad", {JavaArg::integer(3)});
  EXPECT_EQ(ad->info(), "Initializing interstitial..") << "nothing happens on the plug-in's thread";
  EXPECT_FALSE(InterstitialManager::IsReady());
  bridge_.clear();
  step();
  EXPECT_EQ(ad->info(), "Ad request failed with error NoFill");
  EXPECT_EQ(log_.count("Retrying to load interstitial ad in 60 sec.."), 1);
  runFor(59.5f, 0.25f);
  EXPECT_TRUE(calls().empty());
  runFor(1.0f, 0.25f);
  EXPECT_EQ(log_.count("Retrying to load interstitial ad now."), 1);
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.loadAd"));
}

TEST_F(InterstitialAdTest, ClosingLoadsTheNextOneFromTheGameThread) {
  InterstitialAd* ad = create();
  fromJava("onAdOpened");
  EXPECT_EQ(ad->info(), "Interstitial opening.");
  fromJava("onAdLeftApplication");
  EXPECT_EQ(ad->info(), "Interstitial was clicked.");
  bridge_.clear();
  fromJava("onAdClosed");
  EXPECT_EQ(ad->info(), "Returned from interstitial.");
  EXPECT_TRUE(calls().empty()) << "the load waits for the game thread";
  step();
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.loadAd"));
}

TEST_F(InterstitialAdTest, AFailingQueuedActionIsLoggedAndTheOthersStillRun) {
  InterstitialAd* ad = create();
  int ran = 0;
  std::thread java([&] {
    ad->MarshalEventToGameThread([&] { ++ran; });
    ad->MarshalEventToGameThread([] { throw std::runtime_error("broken action"); });
    ad->MarshalEventToGameThread([&] { ++ran; });
  });
  java.join();
  step();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(log_.count("broken action (InterstitialAd on Interstitial)"), 1);
  EXPECT_EQ(log_.lines().back().level, engine::core::LogLevel::Error);
}

TEST_F(InterstitialAdTest, ASecondOneInANewSceneDestroysItsOwnObject) {
  InterstitialAd* first = create(false, "First", true);
  fromJava("onAdOpened");
  world().unloadScene();
  bridge_.clear();
  create(false, "Second");
  step();
  EXPECT_EQ(GameObject::find("Second"), nullptr);
  ASSERT_NE(GameObject::find("First"), nullptr);
  EXPECT_EQ(first->info(), "Interstitial opening.");
  EXPECT_TRUE(calls().empty());
}

TEST_F(InterstitialAdTest, TestPanelOpensScenesByBuildIndex) {
  create(false, "Interstitial", true);
  click(60, 110);
  EXPECT_EQ(engine::scene::SceneManager::activeSceneName(), "build_1");
  click(60, 160);
  EXPECT_EQ(engine::scene::SceneManager::activeSceneName(), "build_2");
  click(60, 210);
  EXPECT_EQ(engine::scene::SceneManager::activeSceneName(), "build_3");
}

TEST_F(InterstitialAdTest, TestPanelShowButtonIsDisabledUntilReady) {
  create();
  bridge_.clear();
  click(60, 260);
  EXPECT_TRUE(calls().empty());
  fromJava("onAdLoaded", {JavaArg::boolean(true)});
  click(60, 260);
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.openInterstitial"));
}

}  // namespace
