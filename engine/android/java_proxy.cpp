/*
 * Maps method names to handlers with their parameter types, and runs a handler only when the
 * argument count and types match exactly.
 */
#include "engine/android/java_proxy.h"

#include "engine/core/log.h"

namespace engine::android {

// Registering a name again replaces the earlier entry, so overloads cannot coexist.
JavaProxy& JavaProxy::on(std::string method, std::vector<std::string> paramTypes, Handler handler) {
  std::lock_guard lock(mutex_);
  methods_[std::move(method)] = Method{std::move(paramTypes), std::move(handler)};
  return *this;
}

bool JavaProxy::implements(std::string_view method) const {
  std::lock_guard lock(mutex_);
  return methods_.find(method) != methods_.end();
}

bool JavaProxy::invoke(std::string_view method, const JavaArgs& args) const {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = methods_.find(method);
    // The counts are compared first, so the loop below never indexes past paramTypes.
    bool matches = it != methods_.end() && it->second.paramTypes.size() == args.size();
    for (size_t i = 0; matches && i < args.size(); ++i) matches = args[i].javaType() == it->second.paramTypes[i];
    if (!matches) {
      core::Log::error("[JavaBridge]: the proxy has no method " + describeCall(interfaceName_, std::string(method), args));
      return false;
    }
    // Copied so that it stays valid if on() replaces the entry after the unlock.
    handler = it->second.handler;
  }
  // Outside the lock: a handler may call back into the bridge.
  if (handler) handler(args);
  return true;
}

}  // namespace engine::android
