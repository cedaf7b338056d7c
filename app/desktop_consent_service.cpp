/*
 * Carries the ad consent answer from one launch to the next: the constructor puts the stored
 * answer into the options before it creates the plug-in, and remember() writes back what the
 * plug-in holds.
 */
#include "app/desktop_consent_service.h"

#include <fstream>
#include <iostream>

namespace parking::app {

DesktopConsentService::DesktopConsentService(std::filesystem::path folder, bool headless)
    : file_(folder / kFileName) {
  engine::android::DesktopAdPluginOptions options;
  if (headless) options.interstitialShowTime = std::chrono::seconds(1);
  if (auto answer = read(file_)) {
    options.consent.hasConsented = true;
    options.consent.hasAcceptedPersonalizedAds = answer->first;
    options.consent.isUnderAgeOfConsent = answer->second;
  }
  plugin_ = std::make_shared<engine::android::DesktopAdPlugin>(options);
}

void DesktopConsentService::remember() const {
  const auto answer = plugin_->storedConsent();
  // Returns before the file is opened, since opening truncates it and would lose an earlier
  // answer.
  if (!answer) return;
  std::ofstream out(file_, std::ios::trunc);
  out << (answer->first ? 1 : 0) << ' ' << (answer->second ? 1 : 0) << '\n';
  if (!out) std::cerr << "parking: cannot keep the ad consent in " << file_.string() << "\n";
}

std::optional<std::pair<bool, bool>> DesktopConsentService::read(const std::filesystem::path& file) {
  std::ifstream in(file);
  int personalized = -1;
  int underAge = -1;
  if (!(in >> personalized >> underAge)) return std::nullopt;
  // "1 0" gives (true, false), while "2 0" or a lone "1" counts as no answer.
  if ((personalized != 0 && personalized != 1) || (underAge != 0 && underAge != 1)) return std::nullopt;
  return std::make_pair(personalized == 1, underAge == 1);
}

}  // namespace parking::app
