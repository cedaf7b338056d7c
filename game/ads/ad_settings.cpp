/*
 * Keeps the settings in one static slot that current, setCurrent and reset share. current fills an
 * empty slot from the content roots, while setCurrent fills it directly, so that no file is read.
 * load can also be used alone: it returns its result and leaves the slot as it is.
 */
#include "game/ads/ad_settings.h"

#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/register_once.h"
#include "engine/scene/record_reader.h"
#include "engine/scene/resources.h"

namespace game::ads {
namespace {

constexpr const char* kFile = "Ads/settings.json";

std::optional<AdSettings>& active() {
  static std::optional<AdSettings> settings;
  return settings;
}

void registerType() {
  engine::core::registerStruct<AdSettings>("AdSettings")
      .field("publisherIds", &AdSettings::publisherIds)
      .field("bannerAdUnitId", &AdSettings::bannerAdUnitId)
      .field("interstitialAdUnitId", &AdSettings::interstitialAdUnitId)
      .field("developerPageUrl", &AdSettings::developerPageUrl)
      .field("alternativeStoreUrl", &AdSettings::alternativeStoreUrl)
      .field("webSiteUrl", &AdSettings::webSiteUrl)
      .field("privacyPolicyUrl", &AdSettings::privacyPolicyUrl)
      .field("socialPageUrl", &AdSettings::socialPageUrl)
      .field("sceneByBuildIndex", &AdSettings::sceneByBuildIndex);
}

}  // namespace

const AdSettings& AdSettings::current() {
  auto& settings = active();
  if (!settings) {
    // The defaults go in before the search, so the slot is filled even when no root has the file,
    // and later calls do not search again until reset.
    settings = AdSettings{};
    for (const auto& root : engine::scene::Resources::contentRoots()) {
      std::filesystem::path file = root / kFile;
      // With an error code, a file system error counts as no file in this root instead of
      // throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      engine::core::Result<AdSettings> read = load(file, kFile);
      if (read) {
        settings = std::move(read).value();
      } else {
        engine::core::Log::error("[AdSettings]: " + read.error() + "; the built-in settings are used");
      }
      // The first root that has the file decides; later roots are not tried even when reading it
      // failed.
      break;
    }
  }
  // The reference points into the slot, so it must not be used after reset.
  return *settings;
}

void AdSettings::setCurrent(AdSettings settings) { active() = std::move(settings); }

void AdSettings::reset() { active().reset(); }

engine::core::Result<AdSettings> AdSettings::load(const std::filesystem::path& file, const std::string& label) {
  engine::core::registerOnce<registerType>();
  return engine::scene::RecordReader::load<AdSettings>(file, label);
}

std::string AdSettings::sceneForBuildIndex(int index) const {
  auto it = sceneByBuildIndex.find(index);
  if (it != sceneByBuildIndex.end()) return it->second;
  engine::core::Log::error("[AdSettings]: no scene for build index " + std::to_string(index));
  return {};
}

}  // namespace game::ads
