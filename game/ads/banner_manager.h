#pragma once
// The game side of the plug-in's banner: prepares, loads, shows and hides the one banner view,
// and receives its callbacks on the plug-in's thread. Static; `isReady` follows the last load
// answer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_proxy.h"
#include "engine/core/color.h"

namespace game::ads {

class BannerManager {
 public:
  enum class BannerSize : int32_t {
    _320X50dp = 0,
    _310X100dp = 1,
    _320X250dp = 2,
    _468X60dp = 3,
    _728X90dp = 4,
    FullWidth90dpMaxHeight = 5,
  };
  // The ad SDK's AdSize constant for each BannerSize, by number.
  enum class BannerName : int32_t {
    BANNER = 0,
    LARGE_BANNER = 1,
    MEDIUM_RECTANGLE = 2,
    FULL_BANNER = 3,
    LEADERBOARD = 4,
    SMART_BANNER = 5,
  };
  // The magnitude is an Android gravity; negative lays the banner out apart from the game view,
  // positive over it.
  enum class BannerPlacement : int32_t {
    SeparateFromGameAtBottomCenter = -81,
    SeparateFromGameAtBottomLeft = -83,
    SeparateFromGameAtBottomRight = -85,
    OverlayOnBottomCenter = 81,
    OverlayOnBottomLeft = 83,
    OverlayOnBottomRight = 85,
    OverlayOnTopCenter = 49,
    OverlayOnTopLeft = 51,
    OverlayOnTopRight = 53,
  };
  // The Android gravity bits the placements are made of (for reference; nothing reads them).
  enum class Gravity : int32_t {
    None = 0,
    Top = 48,
    Bottom = 80,
    Left = 3,
    Right = 5,
    CenterVertical = 16,
    FillVertical = 112,
    CenterHorizontal = 1,
    FillHorizontal = 7,
    Center = 17,
    Fill = 119,
    ClipHorizontal = 8,
    MaskHorizontal = 7,
    MaskVertical = 112,
    MaskHorizontalRelative = 8388615,
    DisplayClipHorizontal = 16777216,
    DisplayClipVertical = 268435456,
    Start = 8388611,
    End = 8388613,
    FlagAxisSpecified = 1,
    FlagAxisPullBefore = 2,
    FlagAxisPullAfter = 4,
    FlagAxisClip = 8,
    FlagRelative = 8388608,
    FlagAxisXShift = 0,
    FlagAxisYShift = 4,
  };
  enum class AdRequestErrorCode : int32_t {
    InternalError = 0,
    InvalidRequestOrAdUnitId = 1,
    NetworkError = 2,
    NoFill = 3,
  };

  // Told on the plug-in's thread.
  class IBannerAdListener {
   public:
    virtual ~IBannerAdListener() = default;
    virtual void OnAdRequestFailed(AdRequestErrorCode errorCode) = 0;
    virtual void OnAdSwitched(bool isPersonalized) = 0;
    virtual void OnAdShowingOverlay() = 0;
    virtual void OnAdClickedLeavingApp() = 0;
    virtual void OnAdClosedReturningToApp() = 0;
  };

  // Receives the Java side's IAdListener calls for the banner: sets the ready flag, then tells
  // the host (if any).
  class BannerAdListenerProxy {
   public:
    explicit BannerAdListenerProxy(std::shared_ptr<IBannerAdListener> host) : host_(std::move(host)) {}
    void onAdFailedToLoad(int32_t errorCode);
    void onAdLoaded(bool isPersonalized);
    void onAdOpened();
    void onAdLeftApplication();
    void onAdClosed();

    // The Java-side proxy that forwards to a new BannerAdListenerProxy for `host`.
    static std::shared_ptr<engine::android::JavaProxy> create(std::shared_ptr<IBannerAdListener> host);

   private:
    std::shared_ptr<IBannerAdListener> host_;
  };

  // `listener` may be null: then only the ready flag follows the answers.
  static void Prepare(std::string_view bannerAdUnitId, BannerSize size, BannerPlacement placement,
                      const engine::core::Color& backgroundColor, std::shared_ptr<IBannerAdListener> listener);
  static void LoadAd();
  static void ShowBanner();
  static void HideBanner();
  static bool IsBannerShowing();
  static void PauseAds();
  static void ResumeAds();
  static void Free();
  static bool IsReady() { return isReady_.load(); }

  // Red * 65536 + green * 256 + blue, channels scaled to 0..255 and truncated; no alpha.
  static int32_t packColor(const engine::core::Color& color);
  static std::string_view toString(BannerName name);
  // The member name ("NoFill"), or the number for codes the bridge does not know.
  static std::string toString(AdRequestErrorCode code);

  // Back to the state of a fresh run (when a runtime goes).
  static void resetState() { isReady_.store(false); }

 private:
  static inline std::atomic<bool> isReady_{false};
};

}  // namespace game::ads
