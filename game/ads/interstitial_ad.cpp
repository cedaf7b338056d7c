/*
 * Drives an interstitial through load, show and reload. awake hands a Relay to
 * InterstitialManager, whose callbacks then reach the component on the plug-in's thread; reloads
 * and retries are queued there and run by update on the game thread. Opening is gated by IsReady,
 * which combines the manager's ready flag with the time since the last opening. Closing an ad
 * loads the next one, and a failed load starts a timed retry.
 */
#include "game/ads/interstitial_ad.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/rect.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_clock.h"
#include "game/ads/ad_text.h"
#include "game/ads/listener_relay.h"
#include "game/ads/single_instance.h"

namespace game::ads {

using engine::core::Log;
using engine::core::Rect;
using engine::gui::Gui;

// Forwards the plug-in's interstitial callbacks to the component while it lives.
class InterstitialAd::Relay final : public InterstitialManager::IInterstitialAdListener,
                                    public ListenerRelay<InterstitialAd> {
 public:
  using ListenerRelay::ListenerRelay;
  // The handlers run under the relay's mutex, so detach waits for a running one; a handler that
  // called detach itself would deadlock.
  void OnAdRequestFailed(InterstitialManager::AdRequestErrorCode e) override {
    forward([e](InterstitialAd& a) { a.OnAdRequestFailed(e); });
  }
  void OnAdReadyToShow(bool p) override {
    forward([p](InterstitialAd& a) { a.OnAdReadyToShow(p); });
  }
  void OnAdShowingInterstitial() override {
    forward([](InterstitialAd& a) { a.OnAdShowingInterstitial(); });
  }
  void OnAdClickedLeavingApp() override {
    forward([](InterstitialAd& a) { a.OnAdClickedLeavingApp(); });
  }
  void OnAdClosedReturningToApp() override {
    forward([](InterstitialAd& a) { a.OnAdClosedReturningToApp(); });
  }
};

void InterstitialAd::registerType() {
  engine::core::registerComponent<InterstitialAd>("InterstitialAd")
      .field("MyInterstitialAdUnit", &InterstitialAd::MyInterstitialAdUnit)
      .field("OpenAutomaticallyWhenReady", &InterstitialAd::OpenAutomaticallyWhenReady)
      .field("MinDelayBetweenInterstitials", &InterstitialAd::MinDelayBetweenInterstitials)
      .field("DoNotDestroy", &InterstitialAd::DoNotDestroy);
}

// relay_ is null on a duplicate. Detaching again after onDestroy changes nothing and covers a
// component that goes without that call.
InterstitialAd::~InterstitialAd() {
  if (relay_) relay_->detach();
}

bool InterstitialAd::IsReady() const {
  return InterstitialManager::IsReady() &&
         AdClock::secondsSince(InterstitialManager::LastOpened()) > MinDelayBetweenInterstitials;
}

// With a delay of 60 and 45.5 s elapsed, 14.5 becomes 14. At exactly 60 s this gives 0 while
// IsReady, which needs more than 60, is still false.
long long InterstitialAd::secondsToNextInterstitial() const {
  return static_cast<long long>(
      std::floor(MinDelayBetweenInterstitials - AdClock::secondsSince(InterstitialManager::LastOpened())));
}

void InterstitialAd::awake() {
  if (SingleInstance::anotherExists(this)) {
    duplicate_ = true;
    engine::core::destroy(&gameObject());
    return;
  }
  // Must exist before ReInit, which passes it to Prepare.
  relay_ = std::make_shared<Relay>(this);
  if (DoNotDestroy) engine::core::World::current().keepAcrossScenes(&gameObject());
  ReInit();
}

void InterstitialAd::ReInit() {
  InterstitialManager::Prepare(MyInterstitialAdUnit, relay_);
  InterstitialManager::LoadAd();
}

void InterstitialAd::onEnable() {
  if (duplicate_) return;
  if (OpenAutomaticallyWhenReady && IsReady()) InterstitialManager::OpenInterstitial();
  InterstitialManager::LoadAd();
}

void InterstitialAd::onDestroy() {
  if (relay_) relay_->detach();
}

void InterstitialAd::update() {
  // Opening stamps LastOpened, which makes IsReady false until the delay has passed again. Without
  // that stamp this would open on every frame, because opening does not clear the manager's ready
  // flag.
  if (IsReady() && OpenAutomaticallyWhenReady) InterstitialManager::OpenInterstitial();
  if (marshalledEvents_.waiting()) marshalledEvents_.drain("InterstitialAd on " + gameObject().name());
}

engine::core::Routine InterstitialAd::RetryLater(float seconds) {
  Log::info("Retrying to load interstitial ad in " + AdText::number(seconds) + " sec..");
  co_await engine::core::waitSeconds(seconds);
  // The component may have been disabled during the wait; onEnable loads again when it returns.
  if (!isActiveAndEnabled()) co_return;
  Log::info("Retrying to load interstitial ad now.");
  InterstitialManager::LoadAd();
}

void InterstitialAd::OnAdRequestFailed(InterstitialManager::AdRequestErrorCode errorCode) {
  // Queued so that the routine starts on the game thread. The captured this stays valid because
  // the queue is a member and only update drains it.
  MarshalEventToGameThread([this, errorCode] {
    info_.set("Ad request failed with error " + InterstitialManager::toString(errorCode));
    startRoutine(RetryLater(60.0f));
  });
}

void InterstitialAd::OnAdReadyToShow(bool isPersonalized) {
  std::string p = AdText::personalization(isPersonalized);
  info_.set("Interstitial ready to show (" + p + ").");
  Log::info("Interstitial loaded (" + p + ").");
  // The manager's flag is already set at this point, so a false IsReady means that the minimum
  // delay is still running.
  if (OpenAutomaticallyWhenReady && !IsReady()) {
    Log::info("Next interstitial timeout is " + std::to_string(secondsToNextInterstitial()) + " seconds..");
  }
}

void InterstitialAd::OnAdShowingInterstitial() { info_.set("Interstitial opening."); }

void InterstitialAd::OnAdClickedLeavingApp() { info_.set("Interstitial was clicked."); }

void InterstitialAd::OnAdClosedReturningToApp() {
  info_.set("Returned from interstitial.");
  MarshalEventToGameThread([this] {
    // When inactive, the load is left to the next onEnable.
    if (isActiveAndEnabled()) InterstitialManager::LoadAd();
  });
}

std::string InterstitialAd::showButtonLabel() const {
  if (IsReady()) return "Show Interstitial";
  // An ad is loaded but IsReady was false, so only the delay is missing.
  if (InterstitialManager::IsReady()) return "Not ready (" + std::to_string(secondsToNextInterstitial()) + "sec)";
  return "Not yet loaded..";
}

void InterstitialAd::openBuildIndex(int index) {
  std::string scene = AdSettings::current().sceneForBuildIndex(index);
  if (!scene.empty()) engine::scene::SceneManager::loadScene(scene);
}

void InterstitialAd::onGUI() {
  if (Gui::button(Rect(50, 100, 250, 40), "Open Overlay Banner Scene")) openBuildIndex(1);
  if (Gui::button(Rect(50, 150, 250, 40), "Open Separate Banner Scene")) openBuildIndex(2);
  if (Gui::button(Rect(50, 200, 250, 40), "Open Interstitial Scene")) openBuildIndex(3);
  Gui::enabled = IsReady();
  if (Gui::button(Rect(50, 250, 150, 40), showButtonLabel())) InterstitialManager::OpenInterstitial();
  // Gui::enabled is shared state: left as it was, it could disable what is drawn next.
  Gui::enabled = true;
  Gui::label(Rect(50, 300, static_cast<float>(engine::core::Screen::width()), 200), info());
}

}  // namespace game::ads
