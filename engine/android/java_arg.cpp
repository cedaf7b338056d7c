/*
 * Builds the tagged values that cross the Java boundary and derives from each its Java type name
 * and a printable text. Both switches run on kind(), which casts the variant's index, so the
 * alternatives of Value and the enumerators of JavaKind must stay in the same order. The type
 * names matter beyond logs: JavaProxy::invoke compares them with a method's registered parameter
 * types.
 */
#include "engine/android/java_arg.h"

#include "engine/android/java_proxy.h"

namespace engine::android {

JavaArg::JavaArg(Value value, std::string declaredClass)
    : value_(std::move(value)), declaredClass_(std::move(declaredClass)) {}

JavaArg JavaArg::string(std::string value) { return JavaArg(Value(std::move(value))); }
JavaArg JavaArg::boolean(bool value) { return JavaArg(Value(value)); }
JavaArg JavaArg::integer(int32_t value) { return JavaArg(Value(value)); }
JavaArg JavaArg::proxy(std::shared_ptr<JavaProxy> value) { return JavaArg(Value(std::move(value))); }
JavaArg JavaArg::object(JavaObject value, std::string declaredClass) {
  return JavaArg(Value(std::move(value)), std::move(declaredClass));
}

std::shared_ptr<JavaProxy> JavaArg::asProxy() const {
  const auto* p = std::get_if<std::shared_ptr<JavaProxy>>(&value_);
  return p ? *p : nullptr;
}

std::string JavaArg::javaType() const {
  switch (kind()) {
    case JavaKind::String: return JavaTypes::kString;
    case JavaKind::Boolean: return JavaTypes::kBoolean;
    case JavaKind::Int: return JavaTypes::kInt;
    case JavaKind::Proxy: {
      auto p = asProxy();
      // A null proxy has no interface to name, so it reports the root class instead.
      return p ? p->interfaceName() : std::string("java.lang.Object");
    }
    case JavaKind::Object: return declaredClass_;
  }
  return {};
}

std::string JavaArg::toString() const {
  switch (kind()) {
    case JavaKind::String: return "\"" + *asString() + "\"";
    case JavaKind::Boolean: return *asBool() ? "true" : "false";
    case JavaKind::Int: return std::to_string(*asInt());
    case JavaKind::Proxy: return asProxy() ? "proxy " + asProxy()->interfaceName() : "null";
    case JavaKind::Object: return asObject()->isNull() ? "null" : asObject()->name;
  }
  return {};
}

// Lists the argument types, not their values: class "Ads", method "show" and a string and an int
// give "Ads.show(java.lang.String, int)".
std::string describeCall(const std::string& className, const std::string& method, const JavaArgs& args) {
  std::string out = className + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    out += args[i].javaType();
  }
  return out + ")";
}

}  // namespace engine::android
