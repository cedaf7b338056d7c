#pragma once
// The game side of the plug-in's consent service: asks for the user's ad-consent state (the
// answer comes on the plug-in's thread) and stores the user's answer. Static.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_proxy.h"
#include "game/ads/ad_consent_info.h"
#include "game/ads/debug_location.h"

namespace game::ads {

class AdConsentManager {
 public:
  using Callback = std::function<void(const AdConsentInfo& info)>;

  // Receives the Java side's IAdConsentListener call and hands the state to the callback.
  class AdConsentListenerProxy {
   public:
    explicit AdConsentListenerProxy(Callback callback) : callback_(std::move(callback)) {}
    void onAdConsentInfo(bool hasConsented, bool hasAcceptedPersonalizedAds, bool isUnderAgeOfConsent,
                         bool userLocationRequiresConsent, const std::string& adProvidersInfo);

    static std::shared_ptr<engine::android::JavaProxy> create(Callback callback);

   private:
    Callback callback_;
  };

  // `forAdmobPublisherOrAdUnitIds`: publisher ids ("pub-" and 16 digits) or ad-unit ids
  // ("ca-app-pub-" 16 digits "/" 10 digits), separated by commas. Throws ArgumentMissingError
  // without a callback and std::invalid_argument without ids. A debug location works in
  // development builds only; elsewhere it is replaced by the real location, with a warning.
  static void Prepare(std::string_view forAdmobPublisherOrAdUnitIds, Callback callback,
                      DebugLocation debugLocation = DebugLocation::UseRealUserLocation);
  static void SetNewAdConsent(std::string_view forAdmobPublisherOrAdUnitIds, bool userHasAgreedToPersonalizedAds,
                              bool userIsKnownToBeUnderAgeOfConsent);

  static constexpr const char* kNoPublisherMessage =
      "No publisher specified for whose ad providers to retrieve the current ad consent (specify one or more "
      "publisher id like 'pub-0123456789012345' or ad unit ids like 'ca-app-pub-0123456789012345/0123456789', "
      "separated by comma.";
  static constexpr const char* kDebugLocationWarning =
      "Debug location for ad consent is available only for development builds. You should deactivate any testing "
      "code for the production builds, e.g. debug locations!";
};

}  // namespace game::ads
