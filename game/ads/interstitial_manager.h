#pragma once
// The game side of the plug-in's interstitial: prepares, loads and opens it and receives its
// callbacks on the plug-in's thread. Static; `isReady` follows the last load answer and
// `lastOpened` is stamped by every OpenInterstitial.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_proxy.h"
#include "game/ads/ad_clock.h"

namespace game::ads {

class InterstitialManager {
 public:
  enum class AdRequestErrorCode : int32_t {
    InternalError = 0,
    InvalidRequestOrAdUnitId = 1,
    NetworkError = 2,
    NoFill = 3,
  };

  // Told on the plug-in's thread.
  class IInterstitialAdListener {
   public:
    virtual ~IInterstitialAdListener() = default;
    virtual void OnAdRequestFailed(AdRequestErrorCode errorCode) = 0;
    virtual void OnAdReadyToShow(bool isPersonalized) = 0;
    virtual void OnAdShowingInterstitial() = 0;
    virtual void OnAdClickedLeavingApp() = 0;
    virtual void OnAdClosedReturningToApp() = 0;
  };

  // Receives the Java side's IAdListener calls for the interstitial: sets the ready flag, then
  // tells the host (if any).
  class InterstitialAdListenerProxy {
   public:
    explicit InterstitialAdListenerProxy(std::shared_ptr<IInterstitialAdListener> host) : host_(std::move(host)) {}
    void onAdFailedToLoad(int32_t errorCode);
    void onAdLoaded(bool isPersonalized);
    void onAdOpened();
    void onAdLeftApplication();
    void onAdClosed();

    static std::shared_ptr<engine::android::JavaProxy> create(std::shared_ptr<IInterstitialAdListener> host);

   private:
    std::shared_ptr<IInterstitialAdListener> host_;
  };

  // `listener` may be null (the level run passes none): then only the ready flag follows the
  // answers.
  static void Prepare(std::string_view interstitialAdUnitId, std::shared_ptr<IInterstitialAdListener> listener);
  static void LoadAd();
  // Shows the loaded interstitial (nothing when none is loaded) and stamps LastOpened.
  static void OpenInterstitial();
  static void Free();

  static bool IsReady() { return isReady_.load(); }
  // The earliest representable time until the first OpenInterstitial.
  static AdClock::TimePoint LastOpened() { return AdClock::TimePoint(AdClock::Clock::duration(lastOpened_.load())); }

  // The member name ("NoFill"), or the number for codes the bridge does not know.
  static std::string toString(AdRequestErrorCode code);

  // Back to the state of a fresh run (when a runtime goes).
  static void resetState();

 private:
  static inline std::atomic<bool> isReady_{false};
  static inline std::atomic<AdClock::Clock::rep> lastOpened_{AdClock::TimePoint::min().time_since_epoch().count()};
};

}  // namespace game::ads
