#include "game/ads/ad_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace game::ads {
namespace {

using json = nlohmann::json;

std::optional<AdSettings>& active() {
  static std::optional<AdSettings> settings;
  return settings;
}

void readString(const json& doc, const char* key, std::string& out) {
  if (auto it = doc.find(key); it != doc.end() && it->is_string()) out = it->get<std::string>();
}

void readScenes(const json& doc, std::map<int, std::string>& out, const std::filesystem::path& file) {
  auto it = doc.find("sceneByBuildIndex");
  if (it == doc.end() || !it->is_object()) return;
  for (const auto& [key, value] : it->items()) {
    try {
      if (value.is_string()) out[std::stoi(key)] = value.get<std::string>();
    } catch (const std::exception&) {
      engine::core::Log::error("[AdSettings]: " + file.string() + ": build index '" + key + "' is not a number");
    }
  }
}

}  // namespace

const AdSettings& AdSettings::current() {
  auto& settings = active();
  if (!settings) {
    settings = AdSettings{};
    for (const auto& root : engine::scene::Resources::contentRoots()) {
      std::filesystem::path file = root / "Ads" / "settings.json";
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) {
        settings = load(file);
        break;
      }
    }
  }
  return *settings;
}

void AdSettings::setCurrent(AdSettings settings) { active() = std::move(settings); }

void AdSettings::reset() { active().reset(); }

AdSettings AdSettings::load(const std::filesystem::path& file) {
  AdSettings s;
  std::ifstream in(file);
  json doc = in ? json::parse(in, nullptr, false) : json();
  if (!doc.is_object()) {
    engine::core::Log::error("[AdSettings]: " + file.string() + " is not a readable JSON object");
    return s;
  }
  readString(doc, "publisherIds", s.publisherIds);
  readString(doc, "bannerAdUnitId", s.bannerAdUnitId);
  readString(doc, "interstitialAdUnitId", s.interstitialAdUnitId);
  readString(doc, "developerPageUrl", s.developerPageUrl);
  readString(doc, "alternativeStoreUrl", s.alternativeStoreUrl);
  readString(doc, "webSiteUrl", s.webSiteUrl);
  readString(doc, "privacyPolicyUrl", s.privacyPolicyUrl);
  readString(doc, "socialPageUrl", s.socialPageUrl);
  readScenes(doc, s.sceneByBuildIndex, file);
  return s;
}

std::string AdSettings::sceneForBuildIndex(int index) const {
  auto it = sceneByBuildIndex.find(index);
  if (it != sceneByBuildIndex.end()) return it->second;
  engine::core::Log::error("[AdSettings]: no scene for build index " + std::to_string(index));
  return {};
}

}  // namespace game::ads
