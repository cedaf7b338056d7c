#pragma once
// The build's ad and promotion settings: ad ids, the studio's addresses and the scenes that the
// ad screens open by build index. Read from "Ads/settings.json" under the content roots on
// first use; ids default to the ad SDK's published test values, addresses to empty.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/result.h"

namespace game::ads {

class AdSettings {
 public:
  static constexpr const char* kTestPublisherId = "pub-3940256099942544";
  static constexpr const char* kTestBannerAdUnit = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestInterstitialAdUnit = "ca-app-pub-3940256099942544/1033173712";

  // The consent service's publisher or ad-unit ids.
  std::string publisherIds = kTestPublisherId;
  std::string bannerAdUnitId = kTestBannerAdUnit;
  // The interstitial that the level run prepares and opens.
  std::string interstitialAdUnitId = kTestInterstitialAdUnit;
  // Where a tap on the promotion picture leads, by the store back link (0, 1, other).
  std::string developerPageUrl;
  std::string alternativeStoreUrl;
  std::string webSiteUrl;
  std::string privacyPolicyUrl;
  // The studio's page on a social network (the main menu's link).
  std::string socialPageUrl;
  std::map<int, std::string> sceneByBuildIndex;

  static const AdSettings& current();
  static void setCurrent(AdSettings settings);
  // Reads the file; values it lacks keep their defaults, and a value of the wrong kind is logged
  // and keeps its default. Fails when the file is missing, unreadable or no JSON object.
  // `label` names the file in messages.
  static engine::core::Result<AdSettings> load(const std::filesystem::path& file, const std::string& label);
  // Forgets the settings in use: the next current() reads the content again.
  static void reset();

  // The scene name for a build index; empty (with an error logged) when there is none.
  std::string sceneForBuildIndex(int index) const;
};

}  // namespace game::ads
