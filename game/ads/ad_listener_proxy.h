#pragma once
// Makes the Java-side IAdListener proxy that forwards the plug-in's five ad callbacks to a
// bridge-side proxy object (onAdFailedToLoad(int), onAdLoaded(boolean), onAdOpened(),
// onAdLeftApplication(), onAdClosed()).
#include <memory>

#include "engine/android/java_bridge.h"
#include "game/ads/plugin_names.h"

namespace game::ads {

class AdListenerProxy {
 public:
  template <class Target>
  static std::shared_ptr<engine::android::JavaProxy> create(std::shared_ptr<Target> target) {
    using engine::android::JavaArgs;
    namespace types = engine::android::JavaTypes;
    auto proxy = engine::android::JavaBridge::current().createProxy(PluginNames::kAdListener);
    proxy->on("onAdFailedToLoad", {types::kInt}, [target](const JavaArgs& a) { target->onAdFailedToLoad(*a[0].asInt()); })
        .on("onAdLoaded", {types::kBoolean}, [target](const JavaArgs& a) { target->onAdLoaded(*a[0].asBool()); })
        .on("onAdOpened", {}, [target](const JavaArgs&) { target->onAdOpened(); })
        .on("onAdLeftApplication", {}, [target](const JavaArgs&) { target->onAdLeftApplication(); })
        .on("onAdClosed", {}, [target](const JavaArgs&) { target->onAdClosed(); });
    return proxy;
  }
};

}  // namespace game::ads
