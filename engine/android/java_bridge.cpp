/*
 * Keeps one process-wide bridge pointer, atomic and not owned here, and calls core::missingRuntime
 * when current() finds it null.
 */
#include "engine/android/java_bridge.h"

#include <atomic>

#include "engine/core/missing_runtime.h"

namespace engine::android {
namespace {

std::atomic<JavaBridge*> installed{nullptr};

}  // namespace

JavaBridge& JavaBridge::current() {
  JavaBridge* b = installed.load();
  if (!b) core::missingRuntime("JavaBridge");
  return *b;
}

void JavaBridge::setCurrent(JavaBridge* bridge) { installed.store(bridge); }

}  // namespace engine::android
