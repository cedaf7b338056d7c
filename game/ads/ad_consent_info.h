#pragma once
// The user's ad-consent state as the consent service reports it.
#include <vector>

#include "game/ads/ad_provider_info.h"

namespace game::ads {

class AdConsentInfo {
 public:
  bool HasConsented = false;
  bool HasAcceptedPersonalizedAds = false;
  bool IsUnderAgeOfConsent = false;
  bool UserLocationRequiresConsent = false;
  std::vector<AdProviderInfo> AdProvidersForUsersLocation;

  // A location that requires consent, nothing answered, no providers.
  static const AdConsentInfo Dummy;

  AdConsentInfo() = default;
  AdConsentInfo(bool hasConsented, bool hasAcceptedPersonalizedAds, bool isUnderAgeOfConsent,
                bool userLocationRequiresConsent, std::vector<AdProviderInfo> adProvidersInfo);

  bool MayShowPersonalizedAds() const;
  bool IsConsentNecessary(bool requireConsentEvenIfNotRequiredForUserLocation) const;
};

inline const AdConsentInfo AdConsentInfo::Dummy{false, false, false, true, {}};

}  // namespace game::ads
