/*
 * Turns the flags of an AdConsentInfo into fixed English sentences and joins them into one log
 * text. logText takes its parts from slots, so the order of the five entries is a contract between
 * the two: the first four become list items, the last completes the closing sentence.
 */
#include "game/ads/consent_summary.h"

namespace game::ads {

std::array<std::string, 5> ConsentSummary::slots(const AdConsentInfo& info) {
  std::string personalized;
  // Accepted personalized ads win over HasConsented. Only without them does HasConsented choose
  // the text, so consented but not accepted gives "You selected non-personalized ads."
  if (info.HasAcceptedPersonalizedAds) {
    personalized = "You selected personalized ads.";
  } else {
    personalized = info.HasConsented ? "You selected non-personalized ads." : "You did not opt for personalized ads yet.";
  }
  return {
      info.HasConsented ? "You consented before." : "You have not yet consented.",
      personalized,
      info.IsUnderAgeOfConsent ? "By our information you are under age and hence we must ignore your consent."
                               : "We assume you are old enough to consent.",
      info.UserLocationRequiresConsent ? "You need to give your consent for use of any personal data."
                                       : "You are based in a country without regulation of your privacy and use of "
                                         "your personal data does not require consent.",
      info.MayShowPersonalizedAds() ? "personalized" : "non-personalized",
  };
}

std::string ConsentSummary::logText(const AdConsentInfo& info) {
  auto s = slots(info);
  return "Current ad consent information: \n- " + s[0] + "\n- " + s[1] + "\n- " + s[2] + "\n- " + s[3] +
         "\nThe ads we will display will be " + s[4] + ".";
}

}  // namespace game::ads
