/*
 * Answers bridge calls from memory and keeps a record of each method call and field read in one
 * list guarded by a mutex. The query methods return copies, so a test can inspect them while other
 * threads go on recording. Copied arguments still share their proxies, which lets a test invoke
 * the very object the game registered handlers on.
 */
#include "engine/android/recording_java_bridge.h"

namespace engine::android {
namespace {

// "com.example.Ads" becomes "Ads"; a name without a dot comes back whole.
std::string shortName(const std::string& className) {
  size_t dot = className.rfind('.');
  return dot == std::string::npos ? className : className.substr(dot + 1);
}

}  // namespace

std::vector<std::string> JavaCall::argTypes() const {
  std::vector<std::string> out;
  for (const JavaArg& a : args) out.push_back(a.javaType());
  return out;
}

void RecordingJavaBridge::record(JavaCall call) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(call));
}

void RecordingJavaBridge::callStatic(std::string_view className, std::string_view method, JavaArgs args) {
  record(JavaCall{JavaCall::Kind::StaticVoid, std::string(className), std::string(method), std::move(args)});
}

bool RecordingJavaBridge::callStaticBoolean(std::string_view className, std::string_view method, JavaArgs args) {
  record(JavaCall{JavaCall::Kind::StaticBoolean, std::string(className), std::string(method), std::move(args)});
  // The result is atomic, so it is read without the mutex that guards the records.
  return booleanResult_;
}

JavaObject RecordingJavaBridge::getStaticObjectField(std::string_view className, std::string_view field) {
  record(JavaCall{JavaCall::Kind::StaticField, std::string(className), std::string(field), {}});
  return JavaObject{std::string(className), std::string(field)};
}

std::shared_ptr<JavaProxy> RecordingJavaBridge::createProxy(std::string interfaceName) {
  // Creating a proxy leaves no record; it shows up only as an argument of a later call.
  return std::make_shared<JavaProxy>(std::move(interfaceName));
}

std::vector<JavaCall> RecordingJavaBridge::calls() const {
  std::lock_guard lock(mutex_);
  std::vector<JavaCall> out;
  for (const JavaCall& c : records_) {
    if (c.kind != JavaCall::Kind::StaticField) out.push_back(c);
  }
  return out;
}

std::vector<JavaCall> RecordingJavaBridge::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> RecordingJavaBridge::callNames() const {
  std::vector<std::string> out;
  // No lock is taken here because calls() takes it, and a std::mutex must not be locked twice by
  // one thread.
  for (const JavaCall& c : calls()) out.push_back(shortName(c.className) + "." + c.member);
  return out;
}

std::optional<JavaCall> RecordingJavaBridge::lastCall(std::string_view className, std::string_view method) const {
  std::lock_guard lock(mutex_);
  // Searches from the newest record back, so the first match is the latest call.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
    if (it->kind == JavaCall::Kind::StaticField || it->member != method) continue;
    if (it->className == className || shortName(it->className) == className) return *it;
  }
  return std::nullopt;
}

void RecordingJavaBridge::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace engine::android
