/*
 * Derives two answers from the four consent flags: whether personalized ads may be shown, and
 * whether the user still has to be asked.
 */
#include "game/ads/ad_consent_info.h"

namespace game::ads {

AdConsentInfo::AdConsentInfo(bool hasConsented, bool hasAcceptedPersonalizedAds, bool isUnderAgeOfConsent,
                             bool userLocationRequiresConsent, std::vector<AdProviderInfo> adProvidersInfo)
    : HasConsented(hasConsented),
      HasAcceptedPersonalizedAds(hasAcceptedPersonalizedAds),
      IsUnderAgeOfConsent(isUnderAgeOfConsent),
      UserLocationRequiresConsent(userLocationRequiresConsent),
      AdProvidersForUsersLocation(std::move(adProvidersInfo)) {}

bool AdConsentInfo::MayShowPersonalizedAds() const {
  // Once the user has answered, the location no longer counts, and being under age overrides an
  // acceptance.
  if (HasConsented) return HasAcceptedPersonalizedAds && !IsUnderAgeOfConsent;
  return !UserLocationRequiresConsent;
}

bool AdConsentInfo::IsConsentNecessary(bool requireConsentEvenIfNotRequiredForUserLocation) const {
  // Passing true skips the location test, but never asks a user who has answered or is under age.
  if (!requireConsentEvenIfNotRequiredForUserLocation && !UserLocationRequiresConsent) return false;
  return !HasConsented && !IsUnderAgeOfConsent;
}

}  // namespace game::ads
