#pragma once
// The desktop's stand-in for the device's ad-consent service, with a memory: the answer the
// player gave (personalized ads, under age) is kept in the data folder, so that the next launch's
// consent question reports it as a device's consent service would, instead of "not consented",
// which would take the privacy dialog's agreement back at every launch.
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "engine/android/desktop_ad_plugin.h"

namespace parking::app {

class DesktopConsentService {
 public:
  // `headless`: no one can close a test interstitial, so it closes by itself after a second.
  DesktopConsentService(std::filesystem::path folder, bool headless);
  DesktopConsentService(const DesktopConsentService&) = delete;
  DesktopConsentService& operator=(const DesktopConsentService&) = delete;

  // The stand-in plug-in with the remembered answer in it, for the runtime, which installs it in
  // its desktop bridge and draws its test ads over the game.
  std::shared_ptr<engine::android::DesktopAdPlugin> plugin() const { return plugin_; }
  // Keeps the answer the plug-in holds now (nothing when the player gave none).
  void remember() const;

  // The stored answer: (personalized, under age); none for a missing or unreadable file.
  static std::optional<std::pair<bool, bool>> read(const std::filesystem::path& file);
  static constexpr const char* kFileName = "ad_consent";

 private:
  std::filesystem::path file_;
  std::shared_ptr<engine::android::DesktopAdPlugin> plugin_;
};

}  // namespace parking::app
