#pragma once
// A game-side object that implements a Java interface: the Java side calls its methods by name
// with typed arguments, from any thread, and the proxy runs the handler registered for the
// method once the arguments match its parameter types.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/java_arg.h"

namespace engine::android {

class JavaProxy {
 public:
  using Handler = std::function<void(const JavaArgs& args)>;

  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}

  const std::string& interfaceName() const { return interfaceName_; }

  // `paramTypes` are Java type names (JavaTypes::kBoolean, ...), in order.
  JavaProxy& on(std::string method, std::vector<std::string> paramTypes, Handler handler);
  bool implements(std::string_view method) const;

  // What the Java side calls. An unknown method or arguments of the wrong types are logged as
  // errors and ignored; false then.
  bool invoke(std::string_view method, const JavaArgs& args) const;

 private:
  struct Method {
    std::vector<std::string> paramTypes;
    Handler handler;
  };

  std::string interfaceName_;
  mutable std::mutex mutex_;
  std::map<std::string, Method, std::less<>> methods_;
};

}  // namespace engine::android
