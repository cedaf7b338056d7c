// The desktop stand-in plug-in through the desktop bridge: the callbacks it gives for each call,
// on its own thread, as the game's bridge expects them from the Java side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/desktop_java_bridge.h"
#include "engine/android/plugin_thread.h"
#include "engine/core/log.h"

namespace {

using namespace std::chrono_literals;
using engine::android::DesktopAdPlugin;
using engine::android::DesktopAdPluginOptions;
using engine::android::DesktopJavaBridge;
using engine::android::JavaArg;
using engine::android::JavaArgs;
using engine::android::JavaProxy;
namespace types = engine::android::JavaTypes;
using ::testing::ElementsAre;

// Ends in a dot because call() and the listener proxies append bare class names to it, so
// "BannerManager" becomes a full Java class name.
const std::string kPkg = "com.quillonstudios.googleplayservices.";
const std::string kAdSize = "com.google.android.gms.ads.AdSize";

// Plays the game's side: listener proxies that write down what they are told, and where.
class Listener {
 public:
  // Each callback becomes one line of text that starts with the tag, so one Listener can serve
  // several ads: tag "banner" with error code 2 is noted as "banner failed 2". The lambdas copy
  // the tag, because they run after this call has returned, but keep a bare pointer to the
  // Listener, which must therefore outlive the proxy's use.
  std::shared_ptr<JavaProxy> adListener(const std::string& tag) {
    auto proxy = std::make_shared<JavaProxy>(kPkg + "IAdListener");
    proxy->on("onAdFailedToLoad", {types::kInt}, [=, this](const JavaArgs& a) { note(tag + " failed " + a[0].toString()); })
        .on("onAdLoaded", {types::kBoolean}, [=, this](const JavaArgs& a) { note(tag + " loaded " + a[0].toString()); })
        .on("onAdOpened", {}, [=, this](const JavaArgs&) { note(tag + " opened"); })
        .on("onAdLeftApplication", {}, [=, this](const JavaArgs&) { note(tag + " left"); })
        .on("onAdClosed", {}, [=, this](const JavaArgs&) { note(tag + " closed"); });
    return proxy;
  }
  // Joins the four booleans and the provider text in parameter order, so one string comparison in
  // a test covers the whole callback.
  std::shared_ptr<JavaProxy> consentListener() {
    auto proxy = std::make_shared<JavaProxy>(kPkg + "IAdConsentListener");
    proxy->on("onAdConsentInfo", {types::kBoolean, types::kBoolean, types::kBoolean, types::kBoolean, types::kString},
              [this](const JavaArgs& a) {
                std::string text = "consent";
                for (const JavaArg& arg : a) text += " " + arg.toString();
                note(text);
              });
    return proxy;
  }
  // Returns a copy made under the lock, so the test thread can compare it while the plug-in's
  // thread may still be adding lines.
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // An empty record gives false, so a test in which no callback came cannot pass by accident.
  bool allOffThread(std::thread::id game) {
    std::lock_guard lock(mutex_);
    for (auto id : threads_) {
      if (id == game) return false;
    }
    return !threads_.empty();
  }

 private:
  // Runs on whichever thread invokes the proxy. Both vectors grow under the same lock, so entry i
  // of each belongs to the same callback.
  void note(std::string text) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(text));
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> seen_;
  std::vector<std::thread::id> threads_;
};

// Members are destroyed in reverse order, so the plug-in goes before the bridge it was installed
// in and the listener its callbacks write to. Keep plugin_ declared after both.
class DesktopAdPluginTest : public ::testing::Test {
 protected:
  // Zero delays let waitIdle() return without a real wait. A test that needs other options changes
  // options_ and hands it to setOptions() again.
  void SetUp() override {
    engine::core::Log::setTerminalQuiet(true);
    options_.answerDelay = 0ms;
    options_.interstitialShowTime = 0ms;
    plugin_.setOptions(options_);
    plugin_.install(bridge_);
  }
  JavaArg activity() { return JavaArg::object(bridge_.currentActivity(), types::kActivity); }
  void call(const std::string& cls, const std::string& method, JavaArgs args = {}) {
    bridge_.callStatic(kPkg + cls, method, std::move(args));
  }
  // Reads the size from the bridge's static field, which install() in SetUp has made available,
  // and passes it on under the AdSize type that the method is looked up by.
  void prepareBanner(const std::string& tag) {
    JavaArg size = JavaArg::object(bridge_.getStaticObjectField(kAdSize, "SMART_BANNER"), kAdSize);
    call("BannerManager", "prepare",
         {JavaArg::string("unit"), size, JavaArg::integer(-81), JavaArg::integer(0), JavaArg::proxy(listener_.adListener(tag)),
          activity()});
  }
  void prepareInterstitial(const std::string& tag) {
    call("InterstitialManager", "prepare", {JavaArg::string("unit"), JavaArg::proxy(listener_.adListener(tag)), activity()});
  }
  void prepareConsent(int debugLocation) {
    call("AdConsentManager", "prepare",
         {JavaArg::string("pub-0123456789012345"), JavaArg::proxy(listener_.consentListener()), activity(),
          JavaArg::integer(debugLocation)});
  }

  DesktopAdPluginOptions options_;
  Listener listener_;
  DesktopJavaBridge bridge_;
  DesktopAdPlugin plugin_;
  engine::core::LogCapture log_;
};

// Calls made before prepare must leave no trace, while the same calls afterwards give one loaded
// callback and a visible banner. Showing, pausing and hiding add no callback of their own, so the
// list ends with a single entry.
TEST_F(DesktopAdPluginTest, BannerLoadsShowsAndHidesOnlyAfterPrepare) {
  call("BannerManager", "loadAd");
  call("BannerManager", "showBanner");
  // Answers come on another thread, so without this wait an empty list could just mean that it was
  // read too early.
  plugin_.waitIdle();
  EXPECT_TRUE(listener_.seen().empty()) << "an unprepared banner answers nothing";
  EXPECT_FALSE(plugin_.bannerShowing());

  prepareBanner("banner");
  call("BannerManager", "loadAd");
  call("BannerManager", "showBanner");
  plugin_.waitIdle();
  EXPECT_TRUE(bridge_.callStaticBoolean(kPkg + "BannerManager", "isBannerShowing", {}));
  // pauseAds and hideBanner are checked with no waitIdle() after them: their effect has to be in
  // place when the call returns.
  call("BannerManager", "pauseAds");
  EXPECT_TRUE(plugin_.bannerPaused());
  call("BannerManager", "hideBanner");
  EXPECT_FALSE(bridge_.callStaticBoolean(kPkg + "BannerManager", "isBannerShowing", {}));
  EXPECT_THAT(listener_.seen(), ElementsAre("banner loaded true"));
  EXPECT_TRUE(listener_.allOffThread(std::this_thread::get_id()));
}

TEST_F(DesktopAdPluginTest, LoadsFailWithTheConfiguredErrorCode) {
  options_.bannerLoadError = 2;
  options_.interstitialLoadError = 3;
  plugin_.setOptions(options_);
  prepareBanner("banner");
  prepareInterstitial("interstitial");
  call("BannerManager", "loadAd");
  call("InterstitialManager", "loadAd");
  // Lets both failures arrive first, so the opening below meets an ad that has failed and not one
  // still loading.
  plugin_.waitIdle();
  call("InterstitialManager", "openInterstitial");
  plugin_.waitIdle();
  // Both loads have the same zero delay, so their answers come in the order of the loadAd calls.
  EXPECT_THAT(listener_.seen(), ElementsAre("banner failed 2", "interstitial failed 3"));
  EXPECT_EQ(plugin_.interstitialsOpened(), 0);
}

// Three openings are tried, before a load, after it and once the ad is used up. Just the middle
// one may give the opened and closed callbacks, raise the counter and write the log line.
TEST_F(DesktopAdPluginTest, AnOpenedInterstitialOpensClosesAndMustBeLoadedAgain) {
  prepareInterstitial("interstitial");
  call("InterstitialManager", "openInterstitial");  // nothing loaded: nothing shows
  call("InterstitialManager", "loadAd");
  plugin_.waitIdle();
  call("InterstitialManager", "openInterstitial");
  plugin_.waitIdle();
  call("InterstitialManager", "openInterstitial");  // used up by the first opening
  plugin_.waitIdle();
  EXPECT_THAT(listener_.seen(), ElementsAre("interstitial loaded true", "interstitial opened", "interstitial closed"));
  EXPECT_EQ(plugin_.interstitialsOpened(), 1);
  EXPECT_EQ(log_.count("[AdPlugin]: interstitial opened (desktop stand-in: a test ad is shown)"), 1);
}

// The 30 ms delay keeps each answer pending while the next prepare or free is called. With no
// delay, "old loaded true" could arrive before the second prepare. Of three loads, one answer is
// left.
TEST_F(DesktopAdPluginTest, PreparingAgainOrFreeingDropsAnswersStillOnTheWay) {
  options_.answerDelay = 30ms;
  plugin_.setOptions(options_);
  prepareInterstitial("old");
  call("InterstitialManager", "loadAd");
  prepareInterstitial("new");
  call("InterstitialManager", "loadAd");
  prepareBanner("banner");
  call("BannerManager", "loadAd");
  call("BannerManager", "free");
  // Waits for delayed answers too; if it returned at once, the list would be empty whether or not
  // the old answers had been dropped.
  plugin_.waitIdle();
  EXPECT_THAT(listener_.seen(), ElementsAre("new loaded true"));
}

// Traces the booleans over three prepares: debug location 1 turns on the fourth, and the stored
// answer (true, false) turns on the first two at the last prepare, where the fourth is false
// again.
TEST_F(DesktopAdPluginTest, ConsentStateFollowsTheOptionsTheDebugLocationAndTheStoredAnswer) {
  prepareConsent(0);
  plugin_.waitIdle();
  prepareConsent(1);
  plugin_.waitIdle();
  call("AdConsentManager", "setUserConsent",
       {JavaArg::string("pub-0123456789012345"), JavaArg::boolean(true), JavaArg::boolean(false), activity()});
  prepareConsent(2);
  plugin_.waitIdle();
  // The escaped quotes belong to the expected text, since a string argument is printed in quotes.
  // Inside, a newline parts the providers and a bar parts the fields of each.
  const std::string providers =
      "\"1|Example Ad Network|https://www.example.com/privacy\n2|Example Measurement|https://www.example.org/privacy\"";
  EXPECT_THAT(listener_.seen(), ElementsAre("consent false false false false " + providers,
                                            "consent false false false true " + providers,
                                            "consent true true false false " + providers));
  EXPECT_EQ(plugin_.storedConsent(), std::make_pair(true, false));
}

TEST_F(DesktopAdPluginTest, ImmersiveModeAndAdSizesAreThere) {
  call("AppManager", "prepare", {activity()});
  call("AppManager", "setImmersiveMode", {JavaArg::boolean(true)});
  EXPECT_TRUE(plugin_.immersiveMode());
  call("AppManager", "setImmersiveMode", {JavaArg::boolean(false)});
  EXPECT_FALSE(plugin_.immersiveMode());
  for (const char* name : {"BANNER", "LARGE_BANNER", "MEDIUM_RECTANGLE", "FULL_BANNER", "LEADERBOARD", "SMART_BANNER"}) {
    EXPECT_EQ(bridge_.getStaticObjectField(kAdSize, name).name, name);
  }
  // The bridge answers an undefined method or field with a default and a log line, so a silent log
  // shows that the calls above found their definitions.
  EXPECT_FALSE(log_.contains("[JavaBridge]"));
}

// Tasks are posted as 3, 1, 2 but run as 1, 2, 3: the 40 ms task waits for its time, and the two
// due at once keep their posting order.
TEST(PluginThreadTest, RunsTasksInTheOrderTheyComeDueAndDropsPendingOnesWhenStopped) {
  std::mutex mutex;
  std::vector<int> order;
  auto note = [&](int n) {
    // Copies n, since the parameter is gone by the time the task runs on the other thread.
    return [&, n] {
      std::lock_guard lock(mutex);
      order.push_back(n);
    };
  };
  {
    engine::android::PluginThread thread;
    thread.post(40ms, note(3));
    thread.post(0ms, note(1));
    thread.post(0ms, note(2));
    // Has to wait for the 40 ms task as well, or leaving the block would drop it together with
    // task 4.
    thread.waitIdle();
    // Still pending when the block ends. The destructor must drop it without waiting ten seconds,
    // and the thread is finished before order is read below without the lock.
    thread.post(10s, note(4));
  }
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

}  // namespace
