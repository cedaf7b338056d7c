#pragma once
// The Java bridge of desktop builds, where there is no JVM: calls go to C++ stand-ins defined
// under the Java class and method names they replace, with their parameter types; static fields
// hold named objects. What is not defined is logged as an error and answers with a default.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/java_bridge.h"

namespace engine::android {

class DesktopJavaBridge final : public JavaBridge {
 public:
  // A stand-in's body; its result counts for boolean methods only.
  using Method = std::function<bool(const JavaArgs& args)>;

  // `returnType` is JavaTypes::kVoid or JavaTypes::kBoolean. Methods may be overloaded by their
  // parameter types.
  void defineMethod(const std::string& className, const std::string& method, std::vector<std::string> paramTypes,
                    std::string returnType, Method body);
  void defineStaticField(const std::string& className, const std::string& field, JavaObject value);
  // Forgets every definition.
  void clear();

  void callStatic(std::string_view className, std::string_view method, JavaArgs args) override;
  bool callStaticBoolean(std::string_view className, std::string_view method, JavaArgs args) override;
  JavaObject getStaticObjectField(std::string_view className, std::string_view field) override;
  std::shared_ptr<JavaProxy> createProxy(std::string interfaceName) override;
  JavaObject currentActivity() override { return JavaObject{JavaTypes::kActivity, "activity"}; }

 private:
  struct Overload {
    std::vector<std::string> paramTypes;
    std::string returnType;
    Method body;
  };
  struct JavaClass {
    std::map<std::string, std::vector<Overload>, std::less<>> methods;
    std::map<std::string, JavaObject, std::less<>> fields;
  };

  // The body of the matching overload, or null with the error logged.
  Method resolve(std::string_view className, std::string_view method, const JavaArgs& args, std::string_view returnType);

  std::mutex mutex_;
  std::map<std::string, JavaClass, std::less<>> classes_;
};

}  // namespace engine::android
