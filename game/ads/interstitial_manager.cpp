/*
 * Calls the plug-in's static Java methods through JavaBridge and turns its callbacks into listener
 * calls. Prepare hands over the proxy that receives the callbacks, so it comes before LoadAd; the
 * answer arrives later and sets isReady_. That flag and lastOpened_ are atomics, since the
 * plug-in's thread writes the flag while the game thread reads it.
 */
#include "game/ads/interstitial_manager.h"

#include "engine/android/java_bridge.h"
#include "game/ads/ad_listener_proxy.h"
#include "game/ads/plugin_names.h"

namespace game::ads {
namespace {

using engine::android::JavaArg;
using engine::android::JavaBridge;

void call(std::string_view method) { JavaBridge::current().callStatic(PluginNames::kInterstitialManager, method, {}); }

}  // namespace

void InterstitialManager::InterstitialAdListenerProxy::onAdFailedToLoad(int32_t errorCode) {
  // The flag changes before the host is told, here and in onAdLoaded, so a host that asks IsReady
  // inside its callback gets the new state.
  isReady_.store(false);
  if (host_) host_->OnAdRequestFailed(static_cast<AdRequestErrorCode>(errorCode));
}

void InterstitialManager::InterstitialAdListenerProxy::onAdLoaded(bool isPersonalized) {
  isReady_.store(true);
  if (host_) host_->OnAdReadyToShow(isPersonalized);
}

void InterstitialManager::InterstitialAdListenerProxy::onAdOpened() {
  if (host_) host_->OnAdShowingInterstitial();
}

void InterstitialManager::InterstitialAdListenerProxy::onAdLeftApplication() {
  if (host_) host_->OnAdClickedLeavingApp();
}

void InterstitialManager::InterstitialAdListenerProxy::onAdClosed() {
  if (host_) host_->OnAdClosedReturningToApp();
}

std::shared_ptr<engine::android::JavaProxy> InterstitialManager::InterstitialAdListenerProxy::create(
    std::shared_ptr<IInterstitialAdListener> host) {
  return AdListenerProxy::create(std::make_shared<InterstitialAdListenerProxy>(std::move(host)));
}

void InterstitialManager::Prepare(std::string_view interstitialAdUnitId,
                                  std::shared_ptr<IInterstitialAdListener> listener) {
  JavaBridge& bridge = JavaBridge::current();
  bridge.callStatic(PluginNames::kInterstitialManager, "prepare",
                    {JavaArg::string(std::string(interstitialAdUnitId)),
                     JavaArg::proxy(InterstitialAdListenerProxy::create(std::move(listener))),
                     JavaArg::object(bridge.currentActivity(), engine::android::JavaTypes::kActivity)});
}

void InterstitialManager::LoadAd() { call("loadAd"); }

void InterstitialManager::OpenInterstitial() {
  call("openInterstitial");
  // Stamped whether or not there was an ad to show, so a call without a loaded one also restarts
  // the delay. InterstitialAd therefore checks IsReady first.
  lastOpened_.store(AdClock::now().time_since_epoch().count());
}

void InterstitialManager::Free() {
  call("free");
  // Cleared by hand, because among the callbacks only a failed load clears it.
  isReady_.store(false);
}

std::string InterstitialManager::toString(AdRequestErrorCode code) {
  switch (code) {
    case AdRequestErrorCode::InternalError: return "InternalError";
    case AdRequestErrorCode::InvalidRequestOrAdUnitId: return "InvalidRequestOrAdUnitId";
    case AdRequestErrorCode::NetworkError: return "NetworkError";
    case AdRequestErrorCode::NoFill: return "NoFill";
  }
  // A code outside the enum, say 7, keeps its value through the cast because the underlying type
  // is fixed, and comes out as "7".
  return std::to_string(static_cast<int32_t>(code));
}

void InterstitialManager::resetState() {
  isReady_.store(false);
  lastOpened_.store(AdClock::TimePoint::min().time_since_epoch().count());
}

}  // namespace game::ads
