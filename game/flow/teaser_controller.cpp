/*
 * Runs the launch in two stages: start does the consent request and the launch steps, then update
 * waits for the logo and changes scene. The consent answer comes separately through ConsentInbox
 * and may clear the stored consent that leave reads. Nothing here waits for that answer, so the
 * scene can change before it arrives.
 */
#include "game/flow/teaser_controller.h"

#include <exception>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_consent_manager.h"
#include "game/ads/ad_settings.h"
#include "game/ads/consent_summary.h"
#include "game/data/io.h"
#include "game/flow/consent_inbox.h"
#include "game/flow/launch_steps.h"

namespace game::flow {

using data::IO;
using engine::core::Log;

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
  // The flag is only raised here, so a value of true set beforehand survives an ordinary launch.
  if (LaunchSteps::run(static_cast<int>(setBackLink))) firstStartDetected = true;
  wl = getComponent<QxLogoController>();
  if (!wl) logoUnavailable = true;
}

void TeaserController::update() {
  // update can run again after the scene change was requested; the flag keeps leave from
  // requesting it twice.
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
  // Reset before asking, so that any agreement noted from here on counts as newer than the
  // question.
  consentGivenSinceAsked_ = false;
  // The inbox has to be in place before Prepare, whose callback posts into it.
  ConsentInbox::install();
  try {
    game::ads::AdConsentManager::Prepare(game::ads::AdSettings::current().publisherIds, &onAdConsentInfoReady,
                                         game::ads::DebugLocation::UseRealUserLocation);
  } catch (const std::exception& e) {
    // A build without publisher ids starts without asking.
    Log::error(std::string("[TeaserController]: Ad consent could not be prepared: ") + e.what());
  }
}

// The lambda copies info, because it runs later, when the caller's object may be gone.
void TeaserController::onAdConsentInfoReady(const game::ads::AdConsentInfo& info) {
  // The preference store belongs to the game thread.
  ConsentInbox::instance().post([info] { applyAdConsentInfo(info); });
}

void TeaserController::applyAdConsentInfo(const game::ads::AdConsentInfo& info) {
  // An answer can withdraw the stored consent but does not grant it. If the player agrees in the
  // dialog and an answer without consent arrives late, the flag keeps the agreement.
  if (!info.HasConsented && !consentGivenSinceAsked_) IO::setPolicyConsented(false);
  Log::info(game::ads::ConsentSummary::logText(info));
}

}  // namespace game::flow
