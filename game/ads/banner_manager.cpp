/*
 * Turns banner calls into static calls on the plug-in's Java class and its callbacks into listener
 * calls. Prepare passes the banner's whole setup along with a listener proxy, and the calls
 * without arguments then act on that banner. Callbacks arrive through AdListenerProxy at a
 * BannerAdListenerProxy, which tells the host. The ready flag is shared by all of these and is
 * atomic, because the plug-in's thread writes it while the game reads it.
 */
#include "game/ads/banner_manager.h"

#include "engine/android/java_bridge.h"
#include "game/ads/ad_listener_proxy.h"
#include "game/ads/plugin_names.h"

namespace game::ads {
namespace {

using engine::android::JavaArg;
using engine::android::JavaBridge;
namespace types = engine::android::JavaTypes;

void call(std::string_view method) { JavaBridge::current().callStatic(PluginNames::kBannerManager, method, {}); }

}  // namespace

void BannerManager::BannerAdListenerProxy::onAdFailedToLoad(int32_t errorCode) {
  // The flag changes before the host is told, so a host that asks IsReady inside the callback sees
  // the new state.
  isReady_.store(false);
  if (host_) host_->OnAdRequestFailed(static_cast<AdRequestErrorCode>(errorCode));
}

void BannerManager::BannerAdListenerProxy::onAdLoaded(bool isPersonalized) {
  isReady_.store(true);
  if (host_) host_->OnAdSwitched(isPersonalized);
}

// Opening, leaving and closing do not touch the ready flag; only load answers and Free or
// resetState change it.
void BannerManager::BannerAdListenerProxy::onAdOpened() {
  if (host_) host_->OnAdShowingOverlay();
}

void BannerManager::BannerAdListenerProxy::onAdLeftApplication() {
  if (host_) host_->OnAdClickedLeavingApp();
}

void BannerManager::BannerAdListenerProxy::onAdClosed() {
  if (host_) host_->OnAdClosedReturningToApp();
}

// The Java proxy's handlers share ownership of the new object and, through it, of the host, so the
// host lives at least as long as they do. BannerAd therefore passes a detachable relay and not
// itself.
std::shared_ptr<engine::android::JavaProxy> BannerManager::BannerAdListenerProxy::create(
    std::shared_ptr<IBannerAdListener> host) {
  return AdListenerProxy::create(std::make_shared<BannerAdListenerProxy>(std::move(host)));
}

void BannerManager::Prepare(std::string_view bannerAdUnitId, BannerSize size, BannerPlacement placement,
                            const engine::core::Color& backgroundColor, std::shared_ptr<IBannerAdListener> listener) {
  JavaBridge& bridge = JavaBridge::current();
  // The cast relies on both enums using the same numbers: FullWidth90dpMaxHeight is 5 and becomes
  // SMART_BANNER, the name of the static field read next.
  std::string_view sizeName = toString(static_cast<BannerName>(size));
  engine::android::JavaObject adSize = bridge.getStaticObjectField(PluginNames::kAdSize, sizeName);
  bridge.callStatic(PluginNames::kBannerManager, "prepare",
                    {JavaArg::string(std::string(bannerAdUnitId)), JavaArg::object(adSize, PluginNames::kAdSize),
                     JavaArg::integer(static_cast<int32_t>(placement)), JavaArg::integer(packColor(backgroundColor)),
                     JavaArg::proxy(BannerAdListenerProxy::create(std::move(listener))),
                     JavaArg::object(bridge.currentActivity(), types::kActivity)});
}

void BannerManager::LoadAd() { call("loadAd"); }
void BannerManager::ShowBanner() { call("showBanner"); }
void BannerManager::HideBanner() { call("hideBanner"); }
void BannerManager::PauseAds() { call("pauseAds"); }
void BannerManager::ResumeAds() { call("resumeAds"); }

bool BannerManager::IsBannerShowing() {
  return JavaBridge::current().callStaticBoolean(PluginNames::kBannerManager, "isBannerShowing", {});
}

void BannerManager::Free() {
  call("free");
  // Cleared after the call, so a load answer that arrives while free runs cannot leave the flag
  // true.
  isReady_.store(false);
}

// Expects channels from 0 to 1; a larger one would spill into its neighbour. Red 1, green 0.5 and
// blue 0 give 255 * 65536 + 127 * 256 + 0 = 16744192.
int32_t BannerManager::packColor(const engine::core::Color& color) {
  auto channel = [](float c) { return static_cast<int32_t>(c * 255.0f); };
  return channel(color.r) * 65536 + channel(color.g) * 256 + channel(color.b);
}

std::string_view BannerManager::toString(BannerName name) {
  switch (name) {
    case BannerName::BANNER: return "BANNER";
    case BannerName::LARGE_BANNER: return "LARGE_BANNER";
    case BannerName::MEDIUM_RECTANGLE: return "MEDIUM_RECTANGLE";
    case BannerName::FULL_BANNER: return "FULL_BANNER";
    case BannerName::LEADERBOARD: return "LEADERBOARD";
    case BannerName::SMART_BANNER: return "SMART_BANNER";
  }
  // Reached only by a number outside the enum, which then still gets a valid field name.
  return "BANNER";
}

std::string BannerManager::toString(AdRequestErrorCode code) {
  switch (code) {
    case AdRequestErrorCode::InternalError: return "InternalError";
    case AdRequestErrorCode::InvalidRequestOrAdUnitId: return "InvalidRequestOrAdUnitId";
    case AdRequestErrorCode::NetworkError: return "NetworkError";
    case AdRequestErrorCode::NoFill: return "NoFill";
  }
  // A code such as 7 survives the cast in onAdFailedToLoad and is written as "7".
  return std::to_string(static_cast<int32_t>(code));
}

}  // namespace game::ads
