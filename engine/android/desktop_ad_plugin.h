#pragma once
// The desktop stand-in for the studio's Android ad and consent plug-in: it answers the plug-in's
// calls with the same callbacks, on a thread of its own and after a short delay, and serves no
// third-party ads: what it would show is kept as its view (the banner's size, place and colour,
// an open interstitial), which DesktopAdOverlay draws as marked test ads. An open interstitial
// stays until the player closes it (closeInterstitial). Consent answers are kept in memory.
// Tests configure failures, delays and the consent state.
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/android/desktop_java_bridge.h"
#include "engine/android/plugin_thread.h"

namespace engine::android {

struct DesktopAdPluginOptions {
  // The consent state prepare reports while the user has given no answer.
  struct Consent {
    bool hasConsented = false;
    bool hasAcceptedPersonalizedAds = false;
    bool isUnderAgeOfConsent = false;
    bool userLocationRequiresConsent = false;
    // One provider a line: id "|" name "|" address of its privacy policy.
    std::string adProviders =
        "1|Example Ad Network|https://www.example.com/privacy\n"
        "2|Example Measurement|https://www.example.org/privacy";
  };

  // Between a call and its callback; zero answers as soon as the plug-in thread gets to it.
  std::chrono::milliseconds answerDelay{250};
  // When set, an opened interstitial closes by itself after this long; otherwise it stays until
  // closeInterstitial().
  std::optional<std::chrono::milliseconds> interstitialShowTime;
  // When set, loads fail with this error code.
  std::optional<int> bannerLoadError;
  std::optional<int> interstitialLoadError;
  Consent consent;
};

// What the stand-in shows at one moment.
struct DesktopAdView {
  bool bannerShowing = false;
  std::string bannerSize;  // the AdSize constant's name ("BANNER", "SMART_BANNER" ...)
  int bannerPlacement = 0; // a BannerPlacement number: an Android gravity, negative apart from the game
  int bannerColor = 0;     // 0xRRGGBB
  bool interstitialShowing = false;
};

class DesktopAdPlugin {
 public:
  static constexpr const char* kPackage = "com.quillonstudios.googleplayservices.";
  static constexpr const char* kAdSizeClass = "com.google.android.gms.ads.AdSize";

  explicit DesktopAdPlugin(DesktopAdPluginOptions options = {});
  DesktopAdPlugin(const DesktopAdPlugin&) = delete;
  DesktopAdPlugin& operator=(const DesktopAdPlugin&) = delete;

  // Defines the plug-in's classes and the AdSize fields in `bridge`, which must not call the
  // plug-in after the plug-in is gone.
  void install(DesktopJavaBridge& bridge);

  void setOptions(DesktopAdPluginOptions options);
  // Blocks until every callback due so far (and those they cause) has been delivered.
  void waitIdle() { thread_.waitIdle(); }

  // What the player would see, for tests and the headless log.
  bool immersiveMode() const;
  bool bannerShowing() const;
  bool bannerPaused() const;
  int interstitialsOpened() const;
  DesktopAdView view() const;
  // The player closes the open interstitial: it goes and the listener hears onAdClosed. Nothing
  // happens when none is open.
  void closeInterstitial();
  // The answer given through setUserConsent: personalized ads agreed, under age.
  std::optional<std::pair<bool, bool>> storedConsent() const;

 private:
  struct AdUnit {
    std::string adUnitId;
    std::shared_ptr<JavaProxy> listener;
    uint64_t generation = 0;  // changes with every prepare and free: older answers are dropped
    bool loaded = false;
  };

  void defineConsentManager(DesktopJavaBridge& bridge);
  void defineAppManager(DesktopJavaBridge& bridge);
  void defineBannerManager(DesktopJavaBridge& bridge);
  void defineInterstitialManager(DesktopJavaBridge& bridge);
  void defineAdSizes(DesktopJavaBridge& bridge);

  void prepareConsent(int debugLocation, const std::shared_ptr<JavaProxy>& listener);
  void prepareUnit(AdUnit& unit, std::string adUnitId, std::shared_ptr<JavaProxy> listener);
  void freeUnit(AdUnit& unit);
  void loadUnit(AdUnit& unit, const std::optional<int>& error);
  void openInterstitial();
  // Whether the ads served now would be personalized (the stored answer, else the state).
  bool personalized() const;
  // Calls a listener method on the plug-in thread after the delay, if the unit was not prepared
  // again or freed meanwhile.
  void answer(AdUnit& unit, std::chrono::milliseconds delay, std::string method, JavaArgs args,
              std::optional<bool> loadedAfter = std::nullopt);

  mutable std::mutex mutex_;
  DesktopAdPluginOptions options_;
  std::optional<std::pair<bool, bool>> storedConsent_;
  AdUnit banner_;
  AdUnit interstitial_;
  bool immersive_ = false;
  bool bannerShowing_ = false;
  bool bannerPaused_ = false;
  std::string bannerSize_;
  int bannerPlacement_ = 0;
  int bannerColor_ = 0;
  bool interstitialShowing_ = false;
  int interstitialsOpened_ = 0;
  PluginThread thread_;  // last: it stops before the state it uses goes
};

}  // namespace engine::android
