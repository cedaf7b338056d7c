#pragma once
// The start-up scene's controller: asks the consent service for the ad-consent state, restores
// factory defaults on a first start, applies the one-time patches to stored progress, repairs
// the interstitial counter, records the store link, and after the studio logo opens the privacy
// dialog or the loader that leads to the main menu.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ad_consent_info.h"
#include "game/flow/logo_controller.h"

namespace game::flow {

class TeaserController : public engine::core::Component {
 public:
  // Which store or site this build links to (stored as its number under "GsSBL").
  enum class SetBackLink { GooglePlay = 0, AlternativeStore = 1, QuillonWebsite = 2 };

  static void registerType();

  SetBackLink setBackLink = SetBackLink::GooglePlay;
  bool firstStartDetected = false;
  bool logoUnavailable = false;
  engine::core::Ref<QxLogoController> wl;

  void start() override;
  void update() override;

  // The consent service's answer; arrives on the plug-in's thread and is carried over to the
  // game thread, where the stored consent is cleared when the user has not consented, and the
  // state is logged.
  static void onAdConsentInfoReady(const game::ads::AdConsentInfo& info);
  // The game-thread half of the answer.
  static void applyAdConsentInfo(const game::ads::AdConsentInfo& info);
  // The player agreed in the privacy dialog: an answer to the launch's question that arrives
  // after this was asked before the agreement, and does not take it back.
  static void noteConsentGiven() { consentGivenSinceAsked_ = true; }

 private:
  void prepareConsent();
  void leave();

  bool leaving_ = false;
  // Game thread only: set by the privacy dialog, cleared when the launch asks again.
  static inline bool consentGivenSinceAsked_ = false;
};

}  // namespace game::flow
