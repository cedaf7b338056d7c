#pragma once
// The texts that explain a consent state to the user (the start-up log line and the consent
// screen share them).
#include <array>
#include <string>

#include "game/ads/ad_consent_info.h"

namespace game::ads {

class ConsentSummary {
 public:
  // {0} consented, {1} personalized ads, {2} age, {3} location, {4} "personalized" or
  // "non-personalized" by MayShowPersonalizedAds.
  static std::array<std::string, 5> slots(const AdConsentInfo& info);
  // "Current ad consent information: \n- {0}\n- {1}\n- {2}\n- {3}\nThe ads we will display will
  // be {4}."
  static std::string logText(const AdConsentInfo& info);
};

}  // namespace game::ads
