/*
 * Drives the plug-in's banner from a component's life cycle. awake creates the relay and prepares
 * the banner; enabling, disabling and pausing then act on it through BannerManager's static calls.
 * Callbacks reach the relay on the plug-in's thread and go on to the component while it is
 * attached. There they set the status text, and a failed load also queues an event that update
 * runs on the game thread to start the retry.
 */
#include "game/ads/banner_ad.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "game/ads/ad_text.h"
#include "game/ads/guid.h"
#include "game/ads/listener_relay.h"
#include "game/ads/single_instance.h"

namespace game::ads {

using engine::core::Log;

// Forwards the plug-in's banner callbacks to the component while it lives.
class BannerAd::Relay final : public BannerManager::IBannerAdListener, public ListenerRelay<BannerAd> {
 public:
  using ListenerRelay::ListenerRelay;
  void OnAdRequestFailed(BannerManager::AdRequestErrorCode e) override {
    forward([e](BannerAd& b) { b.OnAdRequestFailed(e); });
  }
  void OnAdSwitched(bool p) override {
    forward([p](BannerAd& b) { b.OnAdSwitched(p); });
  }
  void OnAdShowingOverlay() override {
    forward([](BannerAd& b) { b.OnAdShowingOverlay(); });
  }
  void OnAdClickedLeavingApp() override {
    forward([](BannerAd& b) { b.OnAdClickedLeavingApp(); });
  }
  void OnAdClosedReturningToApp() override {
    forward([](BannerAd& b) { b.OnAdClosedReturningToApp(); });
  }
};

void BannerAd::registerType() {
  // Names and numbers repeat the enums in BannerManager and have to change together with them.
  engine::core::registerEnum<BannerManager::BannerSize>(
      "BannerManager/BannerSize", {{"_320X50dp", 0}, {"_310X100dp", 1}, {"_320X250dp", 2}, {"_468X60dp", 3},
                                   {"_728X90dp", 4}, {"FullWidth90dpMaxHeight", 5}});
  engine::core::registerEnum<BannerManager::BannerPlacement>(
      "BannerManager/BannerPlacement",
      {{"SeparateFromGameAtBottomCenter", -81}, {"SeparateFromGameAtBottomLeft", -83},
       {"SeparateFromGameAtBottomRight", -85}, {"OverlayOnBottomCenter", 81}, {"OverlayOnBottomLeft", 83},
       {"OverlayOnBottomRight", 85}, {"OverlayOnTopCenter", 49}, {"OverlayOnTopLeft", 51}, {"OverlayOnTopRight", 53}});
  engine::core::registerComponent<BannerAd>("BannerAd")
      .field("Size", &BannerAd::Size)
      .field("Placement", &BannerAd::Placement)
      .field("BackgroundColor", &BannerAd::BackgroundColor)
      .field("MyAdUnit", &BannerAd::MyAdUnit)
      .field("Identity", &BannerAd::Identity)
      .field("DoNotDestroy", &BannerAd::DoNotDestroy);
}

BannerAd::BannerAd() : Identity(Guid::newText()) {}

// onDestroy detaches as well; doing it here covers a component that is freed without that call.
BannerAd::~BannerAd() {
  if (relay_) relay_->detach();
}

BannerAd::ScreenOrientation BannerAd::currentOrientation() {
  return engine::core::Screen::landscape() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

void BannerAd::awake() {
  if (SingleInstance::anotherExists(this)) {
    // The enable, disable and pause handlers test this flag: without it, a duplicate on its way
    // out could hide the banner that the other instance shows.
    duplicate_ = true;
    engine::core::destroy(&gameObject());
    return;
  }
  // Must exist before ReInit, which passes it to Prepare as the listener.
  relay_ = std::make_shared<Relay>(this);
  if (DoNotDestroy) engine::core::World::current().keepAcrossScenes(&gameObject());
  ReInit();
}

void BannerAd::ReInit() {
  // Records the orientation the banner is made for; otherwise update would see a difference and
  // re-create the banner on every call.
  lastOrientation_ = currentOrientation();
  BannerManager::Prepare(MyAdUnit, Size, Placement, BackgroundColor, relay_);
  BannerManager::LoadAd();
  BannerManager::ShowBanner();
}

void BannerAd::onEnable() {
  if (duplicate_) return;
  BannerManager::LoadAd();
  BannerManager::ShowBanner();
}

// Hides the banner without freeing it, so onEnable can load and show again without another
// Prepare.
void BannerAd::onDisable() {
  if (duplicate_) return;
  BannerManager::HideBanner();
}

void BannerAd::onDestroy() {
  if (relay_) relay_->detach();
}

void BannerAd::onApplicationPause(bool paused) {
  if (duplicate_) return;
  if (paused) {
    BannerManager::PauseAds();
  } else {
    BannerManager::ResumeAds();
  }
}

void BannerAd::update() {
  // Only the full-width size depends on the orientation; a banner of fixed size is kept when the
  // screen turns.
  if (IsDynamicSize() && currentOrientation() != lastOrientation_) {
    Log::info("Screen orientation changed, reinitializing dynamic banner..");
    ReInit();
  }
  // The test comes first so that the label text is built only when events are waiting.
  if (marshalledEvents_.waiting()) marshalledEvents_.drain("BannerAd on " + gameObject().name());
}

engine::core::Routine BannerAd::RetryLater(float seconds) {
  Log::info("Retrying to load banner ad in " + AdText::number(seconds) + " sec..");
  co_await engine::core::waitSeconds(seconds);
  // The component may have been disabled during the wait. Giving up loses nothing, because
  // onEnable loads an ad itself.
  if (!isActiveAndEnabled()) co_return;
  Log::info("Retrying to load banner ad now.");
  BannerManager::LoadAd();
}

void BannerAd::OnAdRequestFailed(BannerManager::AdRequestErrorCode errorCode) {
  info_.set("Ad request failed with error " + BannerManager::toString(errorCode));
  // The routine has to start on the game thread, so it is queued for update. If the retry fails
  // too, this callback queues the next one, 60 seconds later.
  MarshalEventToGameThread([this] { startRoutine(RetryLater(60.0f)); });
}

// Needs no queueing, since it only sets the status text, which any thread may use, and writes to
// the log.
void BannerAd::OnAdSwitched(bool isPersonalized) {
  std::string p = AdText::personalization(isPersonalized);
  info_.set("New ad loaded (" + p + ").");
  Log::info("Banner ad switched (" + p + ").");
}

void BannerAd::OnAdShowingOverlay() { info_.set("Ad expanded."); }

void BannerAd::OnAdClickedLeavingApp() { info_.set("Ad clicked."); }

void BannerAd::OnAdClosedReturningToApp() { info_.set("Returned from ad."); }

}  // namespace game::ads
