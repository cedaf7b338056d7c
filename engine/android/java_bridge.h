#pragma once
// The seam between the game and the Java side of an Android host: static method calls with
// typed arguments, static fields, interface proxies for callbacks and the host activity. On
// Android it stands on JNI; on the desktop DesktopJavaBridge answers with C++ stand-ins.
#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_arg.h"
#include "engine/android/java_proxy.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::android {

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;

  // A static method returning void. A missing class or method is logged, never thrown.
  virtual void callStatic(std::string_view className, std::string_view method, JavaArgs args) = 0;
  // A static method returning boolean; false when the call cannot be made.
  virtual bool callStaticBoolean(std::string_view className, std::string_view method, JavaArgs args) = 0;
  // The object in a static field; a null object when there is no such field.
  virtual JavaObject getStaticObjectField(std::string_view className, std::string_view field) = 0;
  // A proxy implementing the named Java interface; register its methods before handing it over.
  virtual std::shared_ptr<JavaProxy> createProxy(std::string interfaceName) = 0;
  // The host Android activity (a null object when there is none).
  virtual JavaObject currentActivity() = 0;

  // The bridge of the runtime that exists (the desktop bridge with the stand-in ad plug-in
  // unless its options gave one).
  static JavaBridge& current();

 private:
  friend class runtime::Runtime;
  static void setCurrent(JavaBridge* bridge);
};

}  // namespace engine::android
