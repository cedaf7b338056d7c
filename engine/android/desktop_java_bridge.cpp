/*
 * Finds the C++ body registered for a static Java call by class, method name and signature, and
 * runs it. Definitions and lookups share mutex_, but resolve hands out a copy of the body, which
 * runs after the lock is released. A failed lookup is logged; a void call then does nothing, a
 * boolean one gives false and a field read gives an empty object.
 */
#include "engine/android/desktop_java_bridge.h"

#include "engine/core/log.h"

namespace engine::android {
namespace {

// Compares the type names exactly and in order. There is no widening or matching by base class as
// Java has, so a caller must pass the very types that were defined.
bool parametersMatch(const std::vector<std::string>& paramTypes, const JavaArgs& args) {
  if (paramTypes.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].javaType() != paramTypes[i]) return false;
  }
  return true;
}

}  // namespace

void DesktopJavaBridge::defineMethod(const std::string& className, const std::string& method,
                                     std::vector<std::string> paramTypes, std::string returnType, Method body) {
  std::lock_guard lock(mutex_);
  // Appends without looking for an equal signature. resolve takes the first match, so defining the
  // same one again has no effect until clear().
  classes_[className].methods[method].push_back(Overload{std::move(paramTypes), std::move(returnType), std::move(body)});
}

void DesktopJavaBridge::defineStaticField(const std::string& className, const std::string& field, JavaObject value) {
  std::lock_guard lock(mutex_);
  // Unlike a method, a field defined again replaces the earlier value.
  classes_[className].fields[field] = std::move(value);
}

void DesktopJavaBridge::clear() {
  std::lock_guard lock(mutex_);
  classes_.clear();
}

DesktopJavaBridge::Method DesktopJavaBridge::resolve(std::string_view className, std::string_view method,
                                                     const JavaArgs& args, std::string_view returnType) {
  std::lock_guard lock(mutex_);
  auto cls = classes_.find(className);
  if (cls == classes_.end()) {
    core::Log::error("[JavaBridge]: no Java class " + std::string(className));
    return nullptr;
  }
  auto overloads = cls->second.methods.find(method);
  if (overloads != cls->second.methods.end()) {
    for (const Overload& o : overloads->second) {
      // Returns a copy, which stays valid if clear() runs before or during the call. The return
      // type is part of the match, so a boolean method is not found through callStatic.
      if (o.returnType == returnType && parametersMatch(o.paramTypes, args)) return o.body;
    }
  }
  core::Log::error("[JavaBridge]: no static method " + std::string(returnType) + " " +
                   describeCall(std::string(className), std::string(method), args));
  return nullptr;
}

void DesktopJavaBridge::callStatic(std::string_view className, std::string_view method, JavaArgs args) {
  // Outside the lock: a stand-in may call the bridge again.
  if (Method body = resolve(className, method, args, JavaTypes::kVoid)) body(args);
}

bool DesktopJavaBridge::callStaticBoolean(std::string_view className, std::string_view method, JavaArgs args) {
  Method body = resolve(className, method, args, JavaTypes::kBoolean);
  // A missing method and one that answers false look the same to the caller; only the log tells
  // them apart.
  return body ? body(args) : false;
}

JavaObject DesktopJavaBridge::getStaticObjectField(std::string_view className, std::string_view field) {
  std::lock_guard lock(mutex_);
  auto cls = classes_.find(className);
  if (cls != classes_.end()) {
    auto f = cls->second.fields.find(field);
    if (f != cls->second.fields.end()) return f->second;
  }
  core::Log::error("[JavaBridge]: no static field " + std::string(className) + "." + std::string(field));
  return JavaObject{};
}

std::shared_ptr<JavaProxy> DesktopJavaBridge::createProxy(std::string interfaceName) {
  return std::make_shared<JavaProxy>(std::move(interfaceName));
}

}  // namespace engine::android
