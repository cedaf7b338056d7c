#include "game/flow/teaser_controller.h"

#include <exception>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_consent_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/consent_summary.h"
#include "game/data/io.h"
#include "game/flow/consent_inbox.h"

namespace game::flow {

using data::IO;
using engine::core::Log;
using engine::platform::PreferenceStore;

namespace {

constexpr int kLowMemoryMB = 600;

}  // namespace

void TeaserController::registerType() {
  using T = TeaserController;
  engine::core::registerEnum<SetBackLink>("TeaserController/SetBackLink",
                                          {{"GooglePlay", 0}, {"AlternativeStore", 1}, {"QuillonWebsite", 2}});
  engine::core::registerComponent<T>("TeaserController")
      .field("setBackLink", &T::setBackLink)
      .field("firstStartDetected", &T::firstStartDetected)
      .field("logoUnavailable", &T::logoUnavailable)
      .field("wl", &T::wl);
}

void TeaserController::start() {
  prepareConsent();
  if (!PreferenceStore::current().hasKey("FirstStart")) restoreFactoryDefaults();
  if (!PreferenceStore::current().hasKey("sys_patched_1")) patchCameraSettings();
  if (!PreferenceStore::current().hasKey("sys_patched_2")) patchUnlockNotices();
  repairInterstitialCounter();
  storeBackLink();
  wl = getComponent<QxLogoController>();
  if (!wl) logoUnavailable = true;
}

void TeaserController::update() {
  if (leaving_) return;
  if (logoUnavailable || !wl || wl->done) leave();
}

void TeaserController::leave() {
  leaving_ = true;
  // The stored consent is asked only when this launch is not a first start.
  const bool needsDialog = firstStartDetected || !IO::PolicyConsented();
  engine::scene::SceneManager::loadScene(needsDialog ? "loader_policy" : "loader_aml");
}

void TeaserController::prepareConsent() {
  ConsentInbox::install();
  try {
    game::ads::AdConsentManager::Prepare(game::ads::AdSettings::current().publisherIds, &onAdConsentInfoReady,
                                         game::ads::DebugLocation::UseRealUserLocation);
  } catch (const std::exception& e) {
    // A build without publisher ids starts without asking.
    Log::error(std::string("[TeaserController]: Ad consent could not be prepared: ") + e.what());
  }
}

void TeaserController::restoreFactoryDefaults() {
  IO::Ranking::RankRESET();
  IO::Settings::setMusic(1);
  IO::Settings::setDifficulty(1);
  IO::Settings::setMirrorHud(0);
  IO::Settings::setInputHud(0);
  IO::State::setLoadCar(1);
  IO::State::setLoadMission(1);
  IO::State::setLoadTheme(0);
  const bool lowMemory = engine::platform::DeviceServices::current().systemMemoryMB() <= kLowMemoryMB;
  IO::Settings::setQuality(lowMemory ? 0 : 1);
  PreferenceStore::current().setInt("sysLRAM", lowMemory ? 1 : 0);
  firstStartDetected = true;
  Log::info("First-Start detected: Restoring to factory defaults.");
}

void TeaserController::patchCameraSettings() {
  PreferenceStore::current().setInt("sys_patched_1", 0);
  IO::Settings::setDefaultCam(0);
  IO::Settings::setAutoReverse(1);
}

// Cars that are already unlocked get their unlock notice marked as shown.
void TeaserController::patchUnlockNotices() {
  for (int index = 1; index < static_cast<int>(IO::Car.size()); ++index) {
    const data::CarState& car = IO::Car[static_cast<size_t>(index)];
    const std::string& name = car.Name;
    const bool unlocked = car.requireSpecialCondition ? IO::State::specialCondState(name) : !IO::State::carLockState(index);
    Log::info("[SysPatch2]: Checking '" + name + "' " + (unlocked ? "is already unlocked." : "is locked."));
    if (!unlocked) continue;
    const std::string key = name + "E";
    PreferenceStore::current().setInt(key, 0);
    Log::info("[SysPatch2]: Writing key '" + key + "'.");
  }
  PreferenceStore::current().setInt("sys_patched_2", 0);
}

void TeaserController::repairInterstitialCounter() {
  if (!PreferenceStore::current().hasKey("_io_sys_aic")) {
    IO::Settings::setAic(0);
  } else if (IO::Settings::Aic() > 2) {
    IO::Settings::setAic(2);
  }
}

void TeaserController::storeBackLink() {
  int value = static_cast<int>(setBackLink);
  if (value < 0 || value > 2) value = 2;
  PreferenceStore::current().setInt("GsSBL", value);
}

void TeaserController::onAdConsentInfoReady(const game::ads::AdConsentInfo& info) {
  // The preference store belongs to the game thread.
  ConsentInbox::instance().post([info] { applyAdConsentInfo(info); });
}

void TeaserController::applyAdConsentInfo(const game::ads::AdConsentInfo& info) {
  if (!info.HasConsented) IO::setPolicyConsented(false);
  Log::info(game::ads::ConsentSummary::logText(info));
}

}  // namespace game::flow
