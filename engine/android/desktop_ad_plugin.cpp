/*
 * Answers the ad and consent calls from state kept in C++ and sends the callbacks from a worker
 * thread. install registers bodies in the bridge; they change the fields under mutex_ and post
 * answers to thread_. An ad unit is prepared, then loaded, and an interstitial can then be opened.
 * Each unit answer carries the generation it was posted under and is dropped once prepare or free
 * has raised it. The mutex is not recursive: loadUnit, freeUnit, answer and personalized expect it
 * held, while prepareUnit, prepareConsent, openInterstitial and closeInterstitial lock it
 * themselves.
 */
#include "engine/android/desktop_ad_plugin.h"

#include "engine/core/log.h"

namespace engine::android {
namespace {

using namespace std::chrono_literals;

// These are initialised from top to bottom, so kPkg has to stay above the names built from it.
const std::string kPkg = DesktopAdPlugin::kPackage;
const std::string kAdListener = kPkg + "IAdListener";
const std::string kConsentListener = kPkg + "IAdConsentListener";
const std::string kString = JavaTypes::kString;
const std::string kBool = JavaTypes::kBoolean;
const std::string kInt = JavaTypes::kInt;
const std::string kActivity = JavaTypes::kActivity;
const std::string kVoid = JavaTypes::kVoid;

// Wraps a void stand-in.
DesktopJavaBridge::Method action(std::function<void(const JavaArgs&)> body) {
  // The bridge's Method returns a bool even for void methods; callStatic drops it, so the false
  // has no meaning.
  return [body = std::move(body)](const JavaArgs& args) {
    body(args);
    return false;
  };
}

}  // namespace

DesktopAdPlugin::DesktopAdPlugin(DesktopAdPluginOptions options) : options_(std::move(options)) {}

void DesktopAdPlugin::install(DesktopJavaBridge& bridge) {
  defineConsentManager(bridge);
  defineAppManager(bridge);
  defineBannerManager(bridge);
  defineInterstitialManager(bridge);
  defineAdSizes(bridge);
}

// Affects calls made from now on. Answers already posted keep the delay and the result they were
// given.
void DesktopAdPlugin::setOptions(DesktopAdPluginOptions options) {
  std::lock_guard lock(mutex_);
  options_ = std::move(options);
}

void DesktopAdPlugin::defineConsentManager(DesktopJavaBridge& bridge) {
  const std::string cls = kPkg + "AdConsentManager";
  // The bridge compares the argument types with this list before it runs the body, so the body
  // reads its arguments unchecked. The list and the indexes must change together.
  bridge.defineMethod(cls, "prepare", {kString, kConsentListener, kActivity, kInt}, kVoid,
                      action([this](const JavaArgs& a) { prepareConsent(*a[3].asInt(), a[1].asProxy()); }));
  bridge.defineMethod(cls, "setUserConsent", {kString, kBool, kBool, kActivity}, kVoid, action([this](const JavaArgs& a) {
                        std::lock_guard lock(mutex_);
                        // Replaces an earlier answer, and from then on takes precedence over the
                        // consent state in the options. None of the free methods clears it.
                        storedConsent_ = std::make_pair(*a[1].asBool(), *a[2].asBool());
                      }));
}

void DesktopAdPlugin::defineAppManager(DesktopJavaBridge& bridge) {
  const std::string cls = kPkg + "AppManager";
  // There is nothing to prepare, but without a definition the bridge would log the call as an
  // error.
  bridge.defineMethod(cls, "prepare", {kActivity}, kVoid, action([](const JavaArgs&) {}));
  bridge.defineMethod(cls, "setImmersiveMode", {kBool}, kVoid, action([this](const JavaArgs& a) {
                        std::lock_guard lock(mutex_);
                        immersive_ = *a[0].asBool();
                      }));
  bridge.defineMethod(cls, "free", {}, kVoid, action([this](const JavaArgs&) {
                        std::lock_guard lock(mutex_);
                        immersive_ = false;
                      }));
}

void DesktopAdPlugin::defineBannerManager(DesktopJavaBridge& bridge) {
  const std::string cls = kPkg + "BannerManager";
  bridge.defineMethod(cls, "prepare", {kString, kAdSizeClass, kInt, kInt, kAdListener, kActivity}, kVoid,
                      action([this](const JavaArgs& a) {
                        // Locks and unlocks the mutex itself, so it has to run before the lock
                        // below is taken; under that lock it would deadlock.
                        prepareUnit(banner_, *a[0].asString(), a[4].asProxy());
                        std::lock_guard lock(mutex_);
                        const JavaObject* size = a[1].asObject();
                        // The AdSize object's name is what the overlay picks the size by. A name
                        // it does not list is drawn as a smart banner.
                        bannerSize_ = size ? size->name : std::string();
                        bannerPlacement_ = *a[2].asInt();
                        bannerColor_ = *a[3].asInt();
                      }));
  bridge.defineMethod(cls, "loadAd", {}, kVoid, action([this](const JavaArgs&) {
                        std::lock_guard lock(mutex_);
                        loadUnit(banner_, options_.bannerLoadError);
                      }));
  auto setShowing = [this](bool showing) {
    return action([this, showing](const JavaArgs&) {
      std::lock_guard lock(mutex_);
      // Showing needs a prepared banner, not a loaded one; after free the call has no effect until
      // the next prepare.
      bannerShowing_ = showing && banner_.listener != nullptr;
    });
  };
  bridge.defineMethod(cls, "showBanner", {}, kVoid, setShowing(true));
  bridge.defineMethod(cls, "hideBanner", {}, kVoid, setShowing(false));
  // Not wrapped in action, because the result goes back to the caller. bannerShowing takes the
  // lock itself.
  bridge.defineMethod(cls, "isBannerShowing", {}, kBool, [this](const JavaArgs&) { return bannerShowing(); });
  auto setPaused = [this](bool paused) {
    return action([this, paused](const JavaArgs&) {
      std::lock_guard lock(mutex_);
      // Only recorded for bannerPaused(): neither loading nor the view depends on it.
      bannerPaused_ = paused;
    });
  };
  bridge.defineMethod(cls, "pauseAds", {}, kVoid, setPaused(true));
  bridge.defineMethod(cls, "resumeAds", {}, kVoid, setPaused(false));
  bridge.defineMethod(cls, "free", {}, kVoid, action([this](const JavaArgs&) {
                        std::lock_guard lock(mutex_);
                        freeUnit(banner_);
                        bannerShowing_ = false;
                      }));
}

void DesktopAdPlugin::defineInterstitialManager(DesktopJavaBridge& bridge) {
  const std::string cls = kPkg + "InterstitialManager";
  bridge.defineMethod(cls, "prepare", {kString, kAdListener, kActivity}, kVoid,
                      action([this](const JavaArgs& a) { prepareUnit(interstitial_, *a[0].asString(), a[1].asProxy()); }));
  bridge.defineMethod(cls, "loadAd", {}, kVoid, action([this](const JavaArgs&) {
                        std::lock_guard lock(mutex_);
                        loadUnit(interstitial_, options_.interstitialLoadError);
                      }));
  bridge.defineMethod(cls, "openInterstitial", {}, kVoid, action([this](const JavaArgs&) { openInterstitial(); }));
  bridge.defineMethod(cls, "free", {}, kVoid, action([this](const JavaArgs&) {
                        std::lock_guard lock(mutex_);
                        freeUnit(interstitial_);
                        // The ad goes without an onAdClosed, since its listener has just been
                        // dropped. The overlay sees the change in its next snapshot and resumes
                        // the game.
                        interstitialShowing_ = false;
                      }));
}

void DesktopAdPlugin::defineAdSizes(DesktopJavaBridge& bridge) {
  for (const char* name : {"BANNER", "LARGE_BANNER", "MEDIUM_RECTANGLE", "FULL_BANNER", "LEADERBOARD", "SMART_BANNER"}) {
    // The object carries its own field name, which comes back through the banner's prepare and
    // tells the overlay the size.
    bridge.defineStaticField(kAdSizeClass, name, JavaObject{kAdSizeClass, name});
  }
}

void DesktopAdPlugin::prepareConsent(int debugLocation, const std::shared_ptr<JavaProxy>& listener) {
  if (!listener) return;
  std::lock_guard lock(mutex_);
  // A copy, so that the changes below last for this answer only and the options stay as
  // configured.
  DesktopAdPluginOptions::Consent c = options_.consent;
  // 1 makes the location require consent and 2 makes it not; other values keep what the options
  // say.
  if (debugLocation == 1) c.userLocationRequiresConsent = true;
  if (debugLocation == 2) c.userLocationRequiresConsent = false;
  if (storedConsent_) {
    c.hasConsented = true;
    c.hasAcceptedPersonalizedAds = storedConsent_->first;
    c.isUnderAgeOfConsent = storedConsent_->second;
  }
  JavaArgs args{JavaArg::boolean(c.hasConsented), JavaArg::boolean(c.hasAcceptedPersonalizedAds),
                JavaArg::boolean(c.isUnderAgeOfConsent), JavaArg::boolean(c.userLocationRequiresConsent),
                JavaArg::string(c.adProviders)};
  // Captures the listener and the finished values, not the plug-in, so it needs no lock when it
  // runs. It belongs to no ad unit, so preparing or freeing one does not drop it.
  thread_.post(options_.answerDelay, [listener, args] { listener->invoke("onAdConsentInfo", args); });
}

void DesktopAdPlugin::prepareUnit(AdUnit& unit, std::string adUnitId, std::shared_ptr<JavaProxy> listener) {
  std::lock_guard lock(mutex_);
  unit.adUnitId = std::move(adUnitId);
  unit.listener = std::move(listener);
  unit.loaded = false;
  // Voids the answers still waiting for the former listener: one posted under generation 1 finds 2
  // and returns without a call.
  ++unit.generation;
}

// The caller holds mutex_, unlike with prepareUnit. The generation goes up here too, so a load
// still under way stays silent.
void DesktopAdPlugin::freeUnit(AdUnit& unit) {
  unit.listener.reset();
  unit.loaded = false;
  ++unit.generation;
}

void DesktopAdPlugin::loadUnit(AdUnit& unit, const std::optional<int>& error) {
  if (!unit.listener) return;  // not prepared: the Java side ignores the call
  if (error) {
    // The unit's loaded flag changes when the answer is delivered, not here. A failed reload
    // therefore also clears an ad loaded earlier.
    answer(unit, options_.answerDelay, "onAdFailedToLoad", {JavaArg::integer(*error)}, false);
  } else {
    // Whether the ad is personalized is settled now, so consent given during the delay counts from
    // the next load.
    answer(unit, options_.answerDelay, "onAdLoaded", {JavaArg::boolean(personalized())}, true);
  }
}

void DesktopAdPlugin::openInterstitial() {
  std::lock_guard lock(mutex_);
  if (!interstitial_.listener || !interstitial_.loaded) return;  // nothing loaded: nothing shows
  // One load serves one opening; another needs a new loadAd and its answer first.
  interstitial_.loaded = false;
  interstitialShowing_ = true;
  ++interstitialsOpened_;
  core::Log::info("[AdPlugin]: interstitial opened (desktop stand-in: a test ad is shown)");
  // Goes through the thread even without a delay, because the mutex is held here and the listener
  // may call the plug-in again.
  answer(interstitial_, 0ms, "onAdOpened", {});
  if (options_.interstitialShowTime) {
    uint64_t generation = interstitial_.generation;
    thread_.post(*options_.interstitialShowTime, [this, generation] {
      {
        // The lock ends with this block, because closeInterstitial takes the same mutex.
        std::lock_guard lock(mutex_);
        if (interstitial_.generation != generation) return;  // prepared again or freed: gone already
      }
      closeInterstitial();
    });
  }
}

void DesktopAdPlugin::closeInterstitial() {
  std::lock_guard lock(mutex_);
  // The player's press and the timer can both get here; only the first closes the ad and sends
  // onAdClosed.
  if (!interstitialShowing_) return;
  interstitialShowing_ = false;
  core::Log::info("[AdPlugin]: interstitial closed");
  answer(interstitial_, 0ms, "onAdClosed", {});
}

bool DesktopAdPlugin::personalized() const {
  // The stored answer comes first, and agreeing does not count for someone under age: (true, true)
  // gives false. With no answer at all, ads are personalized only where the location requires no
  // consent.
  if (storedConsent_) return storedConsent_->first && !storedConsent_->second;
  const auto& c = options_.consent;
  if (c.hasConsented) return c.hasAcceptedPersonalizedAds && !c.isUnderAgeOfConsent;
  return !c.userLocationRequiresConsent;
}

void DesktopAdPlugin::answer(AdUnit& unit, std::chrono::milliseconds delay, std::string method, JavaArgs args,
                             std::optional<bool> loadedAfter) {
  uint64_t generation = unit.generation;
  // The unit is captured by reference. It is a member declared before thread_, which is destroyed
  // first, so the reference holds while callbacks run.
  thread_.post(delay, [this, &unit, generation, method = std::move(method), args = std::move(args), loadedAfter] {
    std::shared_ptr<JavaProxy> listener;
    {
      std::lock_guard lock(mutex_);
      if (unit.generation != generation || !unit.listener) return;
      // Set before the listener is called, so a listener can open the interstitial from within
      // onAdLoaded.
      if (loadedAfter) unit.loaded = *loadedAfter;
      listener = unit.listener;
    }
    // Called with the mutex released, so the listener may load, open or free. The local shared_ptr
    // keeps it alive even if that call frees the unit.
    listener->invoke(method, args);
  });
}

bool DesktopAdPlugin::immersiveMode() const {
  std::lock_guard lock(mutex_);
  return immersive_;
}

bool DesktopAdPlugin::bannerShowing() const {
  std::lock_guard lock(mutex_);
  return bannerShowing_;
}

bool DesktopAdPlugin::bannerPaused() const {
  std::lock_guard lock(mutex_);
  return bannerPaused_;
}

DesktopAdView DesktopAdPlugin::view() const {
  // One lock for all fields, so the copy never mixes the state before and after a call that
  // changes several of them under one lock.
  std::lock_guard lock(mutex_);
  return DesktopAdView{bannerShowing_, bannerSize_, bannerPlacement_, bannerColor_, interstitialShowing_};
}

int DesktopAdPlugin::interstitialsOpened() const {
  std::lock_guard lock(mutex_);
  return interstitialsOpened_;
}

std::optional<std::pair<bool, bool>> DesktopAdPlugin::storedConsent() const {
  std::lock_guard lock(mutex_);
  return storedConsent_;
}

}  // namespace engine::android
