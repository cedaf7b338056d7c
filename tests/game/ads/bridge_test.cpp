// The plug-in bridge's call contract as the Java side sees it, its callbacks and its argument
// checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "ads_fixture.h"
#include "game/ads/ad_consent_manager.h"
#include "game/ads/app_manager.h"
#include "game/ads/argument_missing_error.h"
#include "game/ads/banner_manager.h"
#include "game/ads/interstitial_manager.h"

namespace {

using engine::android::JavaArg;
using engine::android::JavaCall;
using game::ads::AdClock;
using game::ads::AdConsentInfo;
using game::ads::AdConsentManager;
using game::ads::AppManager;
using game::ads::BannerManager;
using game::ads::DebugLocation;
using game::ads::InterstitialManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using BannerSize = BannerManager::BannerSize;
using Placement = BannerManager::BannerPlacement;

// The trailing dot lets a bare class name be appended, as the call checks below do with
// "BannerManager". kAdListener is built from this string, so it has to stay below it:
// namespace-scope objects in one file are constructed in the order they are written.
const std::string kPkg = "com.quillonstudios.googleplayservices.";
const std::string kString = "java.lang.String";
const std::string kActivity = "android.app.Activity";
const std::string kAdSize = "com.google.android.gms.ads.AdSize";
const std::string kAdListener = kPkg + "IAdListener";

class BridgeTest : public parking::testing::AdsFixture {};

// Drives each wrapper in the table through the recording bridge and compares class, method,
// argument types and kind of call with the row. An overload on the Java side is found by its exact
// parameter types, so a reordered or retyped argument fails here.
TEST_F(BridgeTest, EveryOperationCallsItsJavaMethodWithTheArgumentsInOrder) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string javaClass;
    std::string method;
    // The expected Java types in call order. An empty list means the method takes no arguments,
    // not that the check is skipped.
    std::vector<std::string> types;
  };
  const std::vector<Case> cases = {
      {"consent prepare", [] { AdConsentManager::Prepare("pub-1", [](const AdConsentInfo&) {}); }, "AdConsentManager",
       "prepare", {kString, kPkg + "IAdConsentListener", kActivity, "int"}},
      {"consent answer", [] { AdConsentManager::SetNewAdConsent("pub-1", true, false); }, "AdConsentManager",
       "setUserConsent", {kString, "boolean", "boolean", kActivity}},
      {"app prepare", [] { AppManager::Prepare(); }, "AppManager", "prepare", {kActivity}},
      {"immersive", [] { AppManager::SetImmersiveMode(true); }, "AppManager", "setImmersiveMode", {"boolean"}},
      {"app free", [] { AppManager::Free(); }, "AppManager", "free", {}},
      {"banner prepare",
       [] { BannerManager::Prepare("unit", BannerSize::_320X50dp, Placement::OverlayOnTopLeft, {}, nullptr); },
       "BannerManager", "prepare", {kString, kAdSize, "int", "int", kAdListener, kActivity}},
      {"banner load", [] { BannerManager::LoadAd(); }, "BannerManager", "loadAd", {}},
      {"banner show", [] { BannerManager::ShowBanner(); }, "BannerManager", "showBanner", {}},
      {"banner hide", [] { BannerManager::HideBanner(); }, "BannerManager", "hideBanner", {}},
      {"banner showing", [] { BannerManager::IsBannerShowing(); }, "BannerManager", "isBannerShowing", {}},
      {"banner pause", [] { BannerManager::PauseAds(); }, "BannerManager", "pauseAds", {}},
      {"banner resume", [] { BannerManager::ResumeAds(); }, "BannerManager", "resumeAds", {}},
      {"banner free", [] { BannerManager::Free(); }, "BannerManager", "free", {}},
      {"interstitial prepare", [] { InterstitialManager::Prepare("unit", nullptr); }, "InterstitialManager", "prepare",
       {kString, kAdListener, kActivity}},
      {"interstitial load", [] { InterstitialManager::LoadAd(); }, "InterstitialManager", "loadAd", {}},
      {"interstitial open", [] { InterstitialManager::OpenInterstitial(); }, "InterstitialManager", "openInterstitial", {}},
      {"interstitial free", [] { InterstitialManager::Free(); }, "InterstitialManager", "free", {}},
  };
  for (const Case& c : cases) {
    // Emptying the recorder for each row lets the size check below count the calls of this
    // operation alone.
    bridge_.clear();
    c.call();
    // Banner prepare also reads a static field for its ad size, yet its row expects a single
    // entry, so field reads do not appear in calls(). The next test uses records() to see them.
    auto recorded = bridge_.calls();
    // This has to be an ASSERT, because the lines below index recorded[0], which does not exist
    // when nothing was called.
    ASSERT_EQ(recorded.size(), 1u) << c.name;
    EXPECT_EQ(recorded[0].className, kPkg + c.javaClass) << c.name;
    EXPECT_EQ(recorded[0].member, c.method) << c.name;
    EXPECT_THAT(recorded[0].argTypes(), ElementsAreArray(c.types)) << c.name;
    // Compares two truth values, so it checks both directions: isBannerShowing must go out as a
    // boolean-returning call, and the other methods must not.
    EXPECT_EQ(recorded[0].kind == JavaCall::Kind::StaticBoolean, c.method == "isBannerShowing") << c.name;
  }
}

// Follows one prepare call through both of its steps: the lookup of the AdSize constant and then
// the call which receives the object found. Sizes vary while placement and colour stay fixed.
TEST_F(BridgeTest, BannerPrepareTakesTheAdSizeFieldByNameAndPacksPlacementAndColour) {
  const std::pair<BannerSize, const char*> sizes[] = {
      {BannerSize::_320X50dp, "BANNER"},          {BannerSize::_310X100dp, "LARGE_BANNER"},
      {BannerSize::_320X250dp, "MEDIUM_RECTANGLE"}, {BannerSize::_468X60dp, "FULL_BANNER"},
      {BannerSize::_728X90dp, "LEADERBOARD"},      {BannerSize::FullWidth90dpMaxHeight, "SMART_BANNER"},
  };
  for (const auto& [size, name] : sizes) {
    bridge_.clear();
    // Half green is there to pin the rounding: 0.5 * 255 is 127.5, which must be cut to 127 (0x7F)
    // and not rounded up to 128.
    BannerManager::Prepare("ca-app-pub-1/2", size, Placement::SeparateFromGameAtBottomRight, {1.0f, 0.5f, 0.0f, 1.0f},
                           nullptr);
    // The field read comes first since its result is an argument of the call, so records[0] is the
    // lookup and records[1] is prepare.
    auto records = bridge_.records();
    ASSERT_EQ(records.size(), 2u) << name;
    EXPECT_EQ(records[0].kind, JavaCall::Kind::StaticField);
    EXPECT_EQ(records[0].className, kAdSize);
    EXPECT_EQ(records[0].member, name);
    const JavaCall& prepare = records[1];
    EXPECT_EQ(*prepare.args[0].asString(), "ca-app-pub-1/2");
    // The object passed on carries the name of the field it was read from, which ties the second
    // record to the first.
    EXPECT_EQ(prepare.args[1].asObject()->name, name);
    // The placement crosses the bridge as a plain int, and SeparateFromGameAtBottomRight must
    // arrive as -85.
    EXPECT_EQ(*prepare.args[2].asInt(), -85);
    EXPECT_EQ(*prepare.args[3].asInt(), 0x00FF7F00) << "red 255, green 127, blue 0, nothing in the top byte";
  }
  // Alpha does not take part: pure blue with alpha 0 still gives 255, and opaque white gives
  // 0xFFFFFF with the top byte empty.
  EXPECT_EQ(BannerManager::packColor({0.0f, 0.0f, 1.0f, 0.0f}), 255);
  EXPECT_EQ(BannerManager::packColor({1.0f, 1.0f, 1.0f, 1.0f}), 0xFFFFFF);
}

// A host that looks at the ready flags when it is told.
class Host : public BannerManager::IBannerAdListener, public InterstitialManager::IInterstitialAdListener {
 public:
  // One list for both managers, so the order between banner and interstitial callbacks can be
  // checked too. It has no lock; the test reads it after joining the thread that fills it.
  std::vector<std::string> seen;
  // Both listener interfaces have a method of this name. The error code's type tells the two
  // overloads apart, so each manager reaches its own.
  void OnAdRequestFailed(BannerManager::AdRequestErrorCode e) override {
    seen.push_back("banner failed " + BannerManager::toString(e) + ready());
  }
  void OnAdSwitched(bool p) override { seen.push_back(std::string("banner switched ") + (p ? "p" : "np") + ready()); }
  void OnAdShowingOverlay() override { seen.push_back("banner overlay"); }
  // This text and the next name no manager. In the test below "clicked" comes from the
  // interstitial's onAdLeftApplication and "returned" from the banner's onAdClosed.
  void OnAdClickedLeavingApp() override { seen.push_back("clicked"); }
  void OnAdClosedReturningToApp() override { seen.push_back("returned"); }
  void OnAdRequestFailed(InterstitialManager::AdRequestErrorCode e) override {
    seen.push_back("interstitial failed " + InterstitialManager::toString(e) + ready());
  }
  void OnAdReadyToShow(bool p) override {
    seen.push_back(std::string("interstitial ready ") + (p ? "p" : "np") + ready());
  }
  void OnAdShowingInterstitial() override { seen.push_back("interstitial showing"); }

 private:
  // Samples both flags at the moment of the callback, for example " [B-]" when the banner is ready
  // and the interstitial is not. Reading them after the callbacks would not show whether the flag
  // or the notice came first.
  static std::string ready() {
    return std::string(" [") + (BannerManager::IsReady() ? "B" : "-") + (InterstitialManager::IsReady() ? "I" : "-") + "]";
  }
};

// Sends a load, an opening and a failure through each listener and reads the flags from inside the
// host. A manager that told the host first would leave the old flag in the recorded text.
TEST_F(BridgeTest, CallbacksSetTheReadyFlagBeforeTheHostIsTold) {
  auto host = std::make_shared<Host>();
  BannerManager::Prepare("b", BannerSize::_320X50dp, Placement::OverlayOnBottomCenter, {}, host);
  InterstitialManager::Prepare("i", host);
  // The number is the listener's position among the arguments of prepare: index 4 after unit,
  // size, placement and colour for the banner, index 1 after the unit for the interstitial.
  auto banner = lastProxy("BannerManager", 4);
  auto interstitial = lastProxy("InterstitialManager", 1);
  ASSERT_TRUE(banner && interstitial);

  // The Java side calls from a thread of its own.
  std::thread java([&] {
    // The flags move from [B-] to [BI] over the two loads. Opening, leaving and closing record no
    // flags, then the banner's failure gives [-I] and the interstitial's gives [--], so each
    // failure clears its own flag and leaves the other.
    banner->invoke("onAdLoaded", {JavaArg::boolean(true)});
    interstitial->invoke("onAdLoaded", {JavaArg::boolean(false)});
    banner->invoke("onAdOpened", {});
    interstitial->invoke("onAdOpened", {});
    interstitial->invoke("onAdLeftApplication", {});
    banner->invoke("onAdClosed", {});
    banner->invoke("onAdFailedToLoad", {JavaArg::integer(2)});
    interstitial->invoke("onAdFailedToLoad", {JavaArg::integer(3)});
  });
  // The join makes the other thread's writes to the list visible here. No frame is stepped before
  // the check, so the callbacks must have run without waiting for one.
  java.join();
  EXPECT_THAT(host->seen, ElementsAre("banner switched p [B-]", "interstitial ready np [BI]", "banner overlay",
                                      "interstitial showing", "clicked", "returned", "banner failed NetworkError [-I]",
                                      "interstitial failed NoFill [--]"));
}

// With a null listener the Java callbacks still have to arrive and be harmless, since the managers
// keep the ready flags from them.
TEST_F(BridgeTest, WithoutAHostOnlyTheReadyFlagChangesAndFreeClearsIt) {
  InterstitialManager::Prepare("i", nullptr);
  BannerManager::Prepare("b", BannerSize::_320X50dp, Placement::OverlayOnBottomCenter, {}, nullptr);
  lastProxy("InterstitialManager", 1)->invoke("onAdLoaded", {JavaArg::boolean(true)});
  lastProxy("BannerManager", 4)->invoke("onAdLoaded", {JavaArg::boolean(true)});
  // Closing does not clear the flag: IsReady is still true afterwards and becomes false with Free.
  lastProxy("InterstitialManager", 1)->invoke("onAdClosed", {});
  EXPECT_TRUE(InterstitialManager::IsReady());
  EXPECT_TRUE(BannerManager::IsReady());
  // Drops the two prepare calls, so the list compared at the end holds just the two frees in their
  // order.
  bridge_.clear();
  InterstitialManager::Free();
  BannerManager::Free();
  EXPECT_FALSE(InterstitialManager::IsReady());
  EXPECT_FALSE(BannerManager::IsReady());
  EXPECT_THAT(calls(), ElementsAre("InterstitialManager.free", "BannerManager.free"));
}

TEST_F(BridgeTest, OpenInterstitialStampsLastOpenedEvenWithNothingLoaded) {
  // TimePoint::min() stands for "not opened yet", so code that subtracts it from the current time
  // has to mind overflow.
  EXPECT_EQ(InterstitialManager::LastOpened(), AdClock::TimePoint::min());
  // The clock is moved by hand, so the stamp can be compared exactly: the fixture's epoch plus 5
  // seconds.
  AdClock::advance(std::chrono::seconds(5));
  InterstitialManager::OpenInterstitial();
  EXPECT_EQ(InterstitialManager::LastOpened(), kEpoch + std::chrono::seconds(5));
  EXPECT_FALSE(InterstitialManager::IsReady());
}

TEST_F(BridgeTest, ConsentAnswerReachesTheCallbackWithParsedProviders) {
  std::vector<AdConsentInfo> answers;
  AdConsentManager::Prepare("pub-1,ca-app-pub-2/3", [&](const AdConsentInfo& info) { answers.push_back(info); },
                            DebugLocation::UseRealUserLocation);
  // The listener is the second argument of prepare, after the publisher ids, hence index 1.
  auto proxy = lastProxy("AdConsentManager", 1);
  ASSERT_TRUE(proxy);
  // The booleans are, in order, consented, accepted personalized ads, under age, and location
  // requires consent. The last argument holds one provider per line; "bad" has no separators and
  // is dropped, which leaves one provider.
  proxy->invoke("onAdConsentInfo", {JavaArg::boolean(true), JavaArg::boolean(false), JavaArg::boolean(true),
                                    JavaArg::boolean(true), JavaArg::string("7|Seven|https://seven\nbad")});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].HasConsented);
  EXPECT_FALSE(answers[0].HasAcceptedPersonalizedAds);
  EXPECT_TRUE(answers[0].IsUnderAgeOfConsent);
  EXPECT_TRUE(answers[0].UserLocationRequiresConsent);
  ASSERT_EQ(answers[0].AdProvidersForUsersLocation.size(), 1u);
  EXPECT_EQ(answers[0].AdProvidersForUsersLocation[0].toString(), "7|Seven|https://seven");
  // The comma-separated ids reach Java as one unsplit string.
  EXPECT_EQ(*bridge_.lastCall("AdConsentManager", "prepare")->args[0].asString(), "pub-1,ca-app-pub-2/3");
}

TEST_F(BridgeTest, ConsentPrepareRefusesMissingArgumentsBeforeCallingJava) {
  auto callback = [](const AdConsentInfo&) {};
  try {
    // Both arguments are wrong on purpose, so the parameter named in the exception shows which
    // check runs first.
    AdConsentManager::Prepare("", nullptr);
    FAIL() << "a missing callback must be refused";
  } catch (const game::ads::ArgumentMissingError& e) {
    EXPECT_EQ(e.paramName(), "callback") << "the callback is checked first";
  }
  try {
    AdConsentManager::Prepare("", callback);
    FAIL() << "missing ids must be refused";
  } catch (const game::ads::ArgumentMissingError&) {
    // This handler stands before the std::invalid_argument one because the first matching handler
    // wins; placed after it, a missing-argument error that is also an invalid_argument would pass
    // unnoticed.
    FAIL() << "ids are not a missing-argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), AdConsentManager::kNoPublisherMessage);
    EXPECT_THAT(std::string(e.what()), ::testing::StartsWith("No publisher specified for whose ad providers"));
  }
  // Covers both attempts above: neither may leave a call behind.
  EXPECT_TRUE(bridge_.calls().empty());
}

TEST_F(BridgeTest, DebugLocationsWorkInDevelopmentBuildsOnly) {
  struct Case {
    bool development;
    DebugLocation asked;
    // The int Java receives. Outside a development build it is 0 whatever was asked for; in one,
    // the two simulated locations give 1 and 2.
    int passed;
    // The warning is tied to a request being overridden, so asking for the real location in a
    // release build stays silent.
    bool warned;
  };
  const Case cases[] = {
      {false, DebugLocation::SimulateRequiringConsentEeaUser, 0, true},
      {false, DebugLocation::SimulateConsentFreeNonEeaUser, 0, true},
      {false, DebugLocation::UseRealUserLocation, 0, false},
      {true, DebugLocation::SimulateRequiringConsentEeaUser, 1, false},
      {true, DebugLocation::SimulateConsentFreeNonEeaUser, 2, false},
  };
  for (const Case& c : cases) {
    // Without this, a warning from an earlier row would be counted again in the later ones.
    log_.clear();
    device_.setDevelopmentBuild(c.development);
    AdConsentManager::Prepare("pub-1", [](const AdConsentInfo&) {}, c.asked);
    EXPECT_EQ(*bridge_.lastCall("AdConsentManager", "prepare")->args[3].asInt(), c.passed);
    EXPECT_EQ(log_.count(AdConsentManager::kDebugLocationWarning), c.warned ? 1 : 0);
    // The guard is needed because back() on an empty list of lines is undefined, and rows without
    // a warning may log nothing.
    if (c.warned) {
      EXPECT_EQ(log_.lines().back().level, engine::core::LogLevel::Warning);
    }
  }
}

}  // namespace
