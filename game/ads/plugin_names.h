#pragma once
// The Java names of the studio's ad and consent plug-in and of the ad SDK class it takes sizes
// from: the fixed half of the contract with the Java side.
namespace game::ads {

class PluginNames {
 public:
  static constexpr const char* kAdConsentManager = "com.quillonstudios.googleplayservices.AdConsentManager";
  static constexpr const char* kAppManager = "com.quillonstudios.googleplayservices.AppManager";
  static constexpr const char* kBannerManager = "com.quillonstudios.googleplayservices.BannerManager";
  static constexpr const char* kInterstitialManager = "com.quillonstudios.googleplayservices.InterstitialManager";
  static constexpr const char* kAdConsentListener = "com.quillonstudios.googleplayservices.IAdConsentListener";
  static constexpr const char* kAdListener = "com.quillonstudios.googleplayservices.IAdListener";
  static constexpr const char* kAdSize = "com.google.android.gms.ads.AdSize";
};

}  // namespace game::ads
