#include "engine/android/java_bridge.h"

#include <atomic>

#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/desktop_java_bridge.h"

namespace engine::android {
namespace {

std::atomic<JavaBridge*> installed{nullptr};

// The bridge of a desktop run: made on first use, with the stand-in plug-in in it.
struct DesktopHost {
  DesktopAdPlugin plugin;    // outlives the bridge that calls it
  DesktopJavaBridge bridge;
  DesktopHost() { plugin.install(bridge); }
};

}  // namespace

JavaBridge& JavaBridge::current() {
  if (JavaBridge* b = installed.load()) return *b;
  static DesktopHost host;
  return host.bridge;
}

void JavaBridge::setCurrent(JavaBridge* bridge) { installed.store(bridge); }

}  // namespace engine::android
