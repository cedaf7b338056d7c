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
#include "engine/android/desktop_java_bridge.h"

namespace parking::app {

class DesktopConsentService {
 public:
  explicit DesktopConsentService(std::filesystem::path folder);
  DesktopConsentService(const DesktopConsentService&) = delete;
  DesktopConsentService& operator=(const DesktopConsentService&) = delete;

  // The bridge with the stand-in plug-in in it, for the runtime; the service outlives it.
  std::shared_ptr<engine::android::JavaBridge> bridge();
  // Keeps the answer the plug-in holds now (nothing when the player gave none).
  void remember() const;

  // The stored answer: (personalized, under age); none for a missing or unreadable file.
  static std::optional<std::pair<bool, bool>> read(const std::filesystem::path& file);
  static constexpr const char* kFileName = "ad_consent";

 private:
  std::filesystem::path file_;
  engine::android::DesktopAdPlugin plugin_;
  engine::android::DesktopJavaBridge bridge_;
};

}  // namespace parking::app
