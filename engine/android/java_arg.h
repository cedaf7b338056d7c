#pragma once
// One typed argument of a Java call or callback: a String, a boolean, an int, an interface proxy
// or a Java object (the host activity, an object read from a static field).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::android {

class JavaProxy;

// The Java type names that signatures and records use.
namespace JavaTypes {
inline constexpr const char* kString = "java.lang.String";
inline constexpr const char* kBoolean = "boolean";
inline constexpr const char* kInt = "int";
inline constexpr const char* kVoid = "void";
inline constexpr const char* kActivity = "android.app.Activity";
}  // namespace JavaTypes

// A reference to a Java object, known by its class and a name that tells objects apart (the
// field it was read from, "activity"). An empty class name is Java's null.
struct JavaObject {
  std::string className;
  std::string name;

  bool isNull() const { return className.empty(); }
  bool operator==(const JavaObject&) const = default;
};

enum class JavaKind { String, Boolean, Int, Proxy, Object };

class JavaArg {
 public:
  static JavaArg string(std::string value);
  static JavaArg boolean(bool value);
  static JavaArg integer(int32_t value);
  static JavaArg proxy(std::shared_ptr<JavaProxy> value);
  // `declaredClass` is the parameter's Java type, which a null object still has.
  static JavaArg object(JavaObject value, std::string declaredClass);

  JavaKind kind() const { return static_cast<JavaKind>(value_.index()); }
  // "java.lang.String", "boolean", "int", the proxy's interface, the object's declared class.
  std::string javaType() const;

  // Null when the argument holds another type.
  const std::string* asString() const { return std::get_if<std::string>(&value_); }
  const bool* asBool() const { return std::get_if<bool>(&value_); }
  const int32_t* asInt() const { return std::get_if<int32_t>(&value_); }
  std::shared_ptr<JavaProxy> asProxy() const;
  const JavaObject* asObject() const { return std::get_if<JavaObject>(&value_); }

  // The value as a log or test would show it: "\"text\"", "true", "42", the object's name.
  std::string toString() const;

 private:
  using Value = std::variant<std::string, bool, int32_t, std::shared_ptr<JavaProxy>, JavaObject>;
  explicit JavaArg(Value value, std::string declaredClass = {});

  Value value_;
  std::string declaredClass_;
};

using JavaArgs = std::vector<JavaArg>;

// "name(java.lang.String, int)": how logs name a method with the types it was called with.
std::string describeCall(const std::string& className, const std::string& method, const JavaArgs& args);

}  // namespace engine::android
