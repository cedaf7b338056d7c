/*
 * Carries consent requests to the plug-in's Java class and its answer back to the game. Prepare
 * wraps the callback in a Java proxy and sends it with the ids, the activity and the debug
 * location. When Java calls onAdConsentInfo, the arguments are unpacked, the provider text is
 * parsed and the callback gets one AdConsentInfo. SetNewAdConsent only sends and reports nothing
 * back.
 */
#include "game/ads/ad_consent_manager.h"

#include <stdexcept>

#include "engine/android/java_bridge.h"
#include "engine/core/log.h"
#include "engine/platform/device_services.h"
#include "game/ads/argument_missing_error.h"
#include "game/ads/plugin_names.h"

namespace game::ads {
namespace {

using engine::android::JavaArg;
using engine::android::JavaArgs;
using engine::android::JavaBridge;
namespace types = engine::android::JavaTypes;

}  // namespace

// The callback runs directly on the calling thread, which is the plug-in's, so a callback that
// touches game objects has to move that work to the game thread itself.
void AdConsentManager::AdConsentListenerProxy::onAdConsentInfo(bool hasConsented, bool hasAcceptedPersonalizedAds,
                                                               bool isUnderAgeOfConsent,
                                                               bool userLocationRequiresConsent,
                                                               const std::string& adProvidersInfo) {
  // Prepare refuses an empty callback, but create can be called directly with one, and calling an
  // empty std::function throws.
  if (!callback_) return;
  callback_(AdConsentInfo(hasConsented, hasAcceptedPersonalizedAds, isUnderAgeOfConsent, userLocationRequiresConsent,
                          AdProviderInfo::Parse(adProvidersInfo)));
}

std::shared_ptr<engine::android::JavaProxy> AdConsentManager::AdConsentListenerProxy::create(Callback callback) {
  // The handler below captures this shared pointer, which keeps the listener and its callback
  // alive after create returns.
  auto target = std::make_shared<AdConsentListenerProxy>(std::move(callback));
  auto proxy = JavaBridge::current().createProxy(PluginNames::kAdConsentListener);
  // Name and type list must match the Java interface; the handler relies on this order, with a[0]
  // to a[3] as booleans and a[4] as the string.
  proxy->on("onAdConsentInfo", {types::kBoolean, types::kBoolean, types::kBoolean, types::kBoolean, types::kString},
            [target](const JavaArgs& a) {
              target->onAdConsentInfo(*a[0].asBool(), *a[1].asBool(), *a[2].asBool(), *a[3].asBool(), *a[4].asString());
            });
  return proxy;
}

void AdConsentManager::Prepare(std::string_view forAdmobPublisherOrAdUnitIds, Callback callback,
                               DebugLocation debugLocation) {
  // Both checks come before the first Java call, so a rejected request leaves the plug-in
  // untouched.
  if (!callback) throw ArgumentMissingError("callback");
  if (forAdmobPublisherOrAdUnitIds.empty()) throw std::invalid_argument(kNoPublisherMessage);
  if (debugLocation != DebugLocation::UseRealUserLocation &&
      !engine::platform::DeviceServices::current().isDevelopmentBuild()) {
    // The request still goes out, only with the real location in place of the debug one.
    engine::core::Log::warning(kDebugLocationWarning);
    debugLocation = DebugLocation::UseRealUserLocation;
  }
  JavaBridge& bridge = JavaBridge::current();
  bridge.callStatic(PluginNames::kAdConsentManager, "prepare",
                    {JavaArg::string(std::string(forAdmobPublisherOrAdUnitIds)),
                     JavaArg::proxy(AdConsentListenerProxy::create(std::move(callback))),
                     JavaArg::object(bridge.currentActivity(), types::kActivity),
                     JavaArg::integer(static_cast<int32_t>(debugLocation))});
}

void AdConsentManager::SetNewAdConsent(std::string_view forAdmobPublisherOrAdUnitIds,
                                       bool userHasAgreedToPersonalizedAds, bool userIsKnownToBeUnderAgeOfConsent) {
  JavaBridge& bridge = JavaBridge::current();
  bridge.callStatic(PluginNames::kAdConsentManager, "setUserConsent",
                    {JavaArg::string(std::string(forAdmobPublisherOrAdUnitIds)),
                     JavaArg::boolean(userHasAgreedToPersonalizedAds), JavaArg::boolean(userIsKnownToBeUnderAgeOfConsent),
                     JavaArg::object(bridge.currentActivity(), types::kActivity)});
}

}  // namespace game::ads
