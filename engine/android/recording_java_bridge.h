#pragma once
// A Java bridge for tests: records every call in order (class, method and typed arguments), reads
// any static field as an object named after the field, and answers boolean methods with a value
// the test sets. Proxies handed over in arguments stay reachable, so a test can play the Java
// side and call them.
#include <atomic>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/java_bridge.h"

namespace engine::android {

struct JavaCall {
  enum class Kind { StaticVoid, StaticBoolean, StaticField };
  Kind kind = Kind::StaticVoid;
  std::string className;
  std::string member;  // method or field name
  JavaArgs args;

  // The Java types of the arguments, in order.
  std::vector<std::string> argTypes() const;
};

class RecordingJavaBridge final : public JavaBridge {
 public:
  void callStatic(std::string_view className, std::string_view method, JavaArgs args) override;
  bool callStaticBoolean(std::string_view className, std::string_view method, JavaArgs args) override;
  JavaObject getStaticObjectField(std::string_view className, std::string_view field) override;
  std::shared_ptr<JavaProxy> createProxy(std::string interfaceName) override;
  JavaObject currentActivity() override { return JavaObject{JavaTypes::kActivity, "activity"}; }

  void setBooleanResult(bool value) { booleanResult_ = value; }

  // Method calls only (static field reads left out), or every record.
  std::vector<JavaCall> calls() const;
  std::vector<JavaCall> records() const;
  // "Class.method" of each method call, the class without its package.
  std::vector<std::string> callNames() const;
  // The last call of this method of a class given by its short or full name; null when none.
  std::optional<JavaCall> lastCall(std::string_view className, std::string_view method) const;
  void clear();

 private:
  void record(JavaCall call);

  mutable std::mutex mutex_;
  std::vector<JavaCall> records_;
  std::atomic<bool> booleanResult_{false};
};

}  // namespace engine::android
