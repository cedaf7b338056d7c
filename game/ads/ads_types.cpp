/*
 * Gathers the registrations of the ad components in one call; a new component has to be added here
 * to become known to scene files with them.
 */
#include "game/ads/ads_types.h"

#include "game/ads/ad_consent_example.h"
#include "game/ads/banner_ad.h"
#include "game/ads/immersive_mode.h"
#include "game/ads/interstitial_ad.h"
#include "game/ads/super_ad.h"
#include "game/ads/temp_ad_controller.h"

namespace game::ads {

void registerAdsTypes() {
  BannerAd::registerType();
  ImmersiveMode::registerType();
  InterstitialAd::registerType();
  SuperAd::registerType();
  TempAdController::registerType();
  AdConsentExample::registerType();
}

}  // namespace game::ads
