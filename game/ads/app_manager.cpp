/*
 * Forwards the immersive-mode calls to the plug-in's Java class and keeps no state on the C++
 * side.
 */
#include "game/ads/app_manager.h"

#include "engine/android/java_bridge.h"
#include "game/ads/plugin_names.h"

namespace game::ads {

using engine::android::JavaArg;
using engine::android::JavaBridge;

void AppManager::Prepare() {
  // Only Prepare hands over the activity, read from the bridge at that moment; the other two calls
  // send none.
  JavaBridge& bridge = JavaBridge::current();
  bridge.callStatic(PluginNames::kAppManager, "prepare",
                    {JavaArg::object(bridge.currentActivity(), engine::android::JavaTypes::kActivity)});
}

void AppManager::SetImmersiveMode(bool state) {
  JavaBridge::current().callStatic(PluginNames::kAppManager, "setImmersiveMode", {JavaArg::boolean(state)});
}

void AppManager::Free() { JavaBridge::current().callStatic(PluginNames::kAppManager, "free", {}); }

}  // namespace game::ads
