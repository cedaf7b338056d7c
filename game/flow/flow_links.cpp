/*
 * Picks one of the addresses held in AdSettings and hands a chosen one to the device to open. The
 * getters read the current settings on each call and return copies, which outlive a later settings
 * change.
 */
#include "game/flow/flow_links.h"

#include "engine/platform/device_services.h"
#include "game/ads/ad_settings.h"

namespace game::flow {

using game::ads::AdSettings;

std::string FlowLinks::storePage(int backLink) {
  const AdSettings& s = AdSettings::current();
  if (backLink == 0) return s.developerPageUrl;
  if (backLink == 1) return s.alternativeStoreUrl;
  return s.webSiteUrl;
}

std::string FlowLinks::socialPage() { return AdSettings::current().socialPageUrl; }

std::string FlowLinks::privacyPolicy() { return AdSettings::current().privacyPolicyUrl; }

void FlowLinks::open(std::string_view url) {
  if (url.empty()) return;
  engine::platform::DeviceServices::current().openUrl(url);
}

}  // namespace game::flow
