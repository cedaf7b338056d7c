// The desktop bridge's dispatch by class, method and parameter types, its static fields, proxies
// and the recording bridge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/desktop_java_bridge.h"
#include "engine/android/java_proxy.h"
#include "engine/android/recording_java_bridge.h"
#include "engine/core/log.h"

namespace {

using engine::android::DesktopJavaBridge;
using engine::android::JavaArg;
using engine::android::JavaArgs;
using engine::android::JavaObject;
using engine::android::JavaProxy;
using engine::android::RecordingJavaBridge;
namespace types = engine::android::JavaTypes;
using engine::core::LogCapture;
using engine::core::LogLevel;
using ::testing::ElementsAre;

constexpr const char* kClass = "com.example.Manager";

// Defines one class with two prepare overloads that differ just in their parameter types, a
// boolean method and a static field. The handlers write into calls_, so a test sees which overload
// ran and with what values.
class DesktopJavaBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::core::Log::setTerminalQuiet(true);
    // Handlers return a bool even for void methods, because void and boolean methods share one
    // handler form. The value matters for a method such as isShowing, where callStaticBoolean()
    // hands it back.
    bridge_.defineMethod(kClass, "prepare", {types::kString, types::kInt}, types::kVoid, [this](const JavaArgs& a) {
      // The arguments are dereferenced unchecked: the bridge picks the handler by parameter types,
      // so a[0] holds a string and a[1] an int here.
      calls_.push_back("prepare(" + *a[0].asString() + "," + std::to_string(*a[1].asInt()) + ")");
      return false;
    });
    bridge_.defineMethod(kClass, "prepare", {types::kBoolean}, types::kVoid, [this](const JavaArgs& a) {
      calls_.push_back(std::string("prepare(") + (*a[0].asBool() ? "true" : "false") + ")");
      return false;
    });
    bridge_.defineMethod(kClass, "isShowing", {}, types::kBoolean, [](const JavaArgs&) { return true; });
    bridge_.defineStaticField("com.example.Size", "BIG", JavaObject{"com.example.Size", "BIG"});
  }

  // Counts Error lines alone, so lines of other levels do not disturb the expected numbers.
  int errors() const {
    int n = 0;
    for (const auto& line : log_.lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
  }

  DesktopJavaBridge bridge_;
  std::vector<std::string> calls_;
  LogCapture log_;
};

TEST_F(DesktopJavaBridgeTest, CallsGoToTheOverloadWhoseParameterTypesMatch) {
  bridge_.callStatic(kClass, "prepare", {JavaArg::string("id"), JavaArg::integer(7)});
  bridge_.callStatic(kClass, "prepare", {JavaArg::boolean(true)});
  EXPECT_TRUE(bridge_.callStaticBoolean(kClass, "isShowing", {}));
  EXPECT_THAT(calls_, ElementsAre("prepare(id,7)", "prepare(true)"));
  EXPECT_EQ(errors(), 0);
}

// A call has to match in class, method name, argument types, argument count and return type. Each
// case breaks one of these and expects exactly one error, a false result where a boolean is asked
// for, and no handler run.
TEST_F(DesktopJavaBridgeTest, WhatIsNotDefinedIsLoggedAndAnsweredWithADefault) {
  // The boolean flag chooses which of the two call forms is used, and logged is a part of the
  // error line, not the whole of it.
  struct Case {
    const char* name;
    const char* className;
    const char* method;
    JavaArgs args;
    bool boolean;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"unknown class", "com.example.Nothing", "prepare", {}, false, "no Java class com.example.Nothing"},
      {"unknown method", kClass, "vanish", {}, false, "no static method void com.example.Manager.vanish()"},
      {"argument types", kClass, "prepare", {JavaArg::integer(7), JavaArg::string("id")}, false,
       "com.example.Manager.prepare(int, java.lang.String)"},
      {"too few arguments", kClass, "prepare", {JavaArg::string("id")}, false, "prepare(java.lang.String)"},
      {"void call of a boolean method", kClass, "isShowing", {}, false, "no static method void"},
      {"boolean call of a void method", kClass, "prepare", {JavaArg::boolean(true)}, true,
       "no static method boolean com.example.Manager.prepare(boolean)"},
  };
  for (const Case& c : cases) {
    // The capture is shared by the loop, so without clearing it errors() would also count the
    // cases before.
    log_.clear();
    if (c.boolean) {
      EXPECT_FALSE(bridge_.callStaticBoolean(c.className, c.method, c.args)) << c.name;
    } else {
      bridge_.callStatic(c.className, c.method, c.args);
    }
    EXPECT_EQ(errors(), 1) << c.name;
    EXPECT_TRUE(log_.contains(c.logged)) << c.name;
  }
  // Checked once after the loop: even where the method name exists, a near match must not run the
  // handler.
  EXPECT_TRUE(calls_.empty());
}

// A missing field gives a null object and a log line instead of stopping the caller, while the
// activity is there without being defined by the fixture.
TEST_F(DesktopJavaBridgeTest, StaticFieldsHoldNamedObjectsAndMissingOnesAreNull) {
  EXPECT_EQ(bridge_.getStaticObjectField("com.example.Size", "BIG"), (JavaObject{"com.example.Size", "BIG"}));
  EXPECT_TRUE(bridge_.getStaticObjectField("com.example.Size", "HUGE").isNull());
  EXPECT_TRUE(log_.contains("no static field com.example.Size.HUGE"));
  EXPECT_FALSE(bridge_.currentActivity().isNull());
}

// invoke() tells by its result whether a method ran. A wrong argument type and an unknown name
// both give false, leave seen untouched and are logged.
TEST(JavaProxyTest, RunsAMethodOnlyWithArgumentsOfItsParameterTypes) {
  engine::core::Log::setTerminalQuiet(true);
  LogCapture log;
  JavaProxy proxy("com.example.IListener");
  std::vector<std::string> seen;
  proxy.on("onLoaded", {types::kBoolean}, [&](const JavaArgs& a) { seen.push_back(*a[0].asBool() ? "yes" : "no"); })
      .on("onClosed", {}, [&](const JavaArgs&) { seen.push_back("closed"); });

  EXPECT_TRUE(proxy.invoke("onLoaded", {JavaArg::boolean(true)}));
  EXPECT_TRUE(proxy.invoke("onClosed", {}));
  // An int is not converted to a boolean. The logged signature shows the types that were passed,
  // hence onLoaded(int) below.
  EXPECT_FALSE(proxy.invoke("onLoaded", {JavaArg::integer(1)}));
  EXPECT_FALSE(proxy.invoke("onOpened", {}));
  EXPECT_THAT(seen, ElementsAre("yes", "closed"));
  EXPECT_TRUE(log.contains("the proxy has no method com.example.IListener.onLoaded(int)"));
  EXPECT_TRUE(log.contains("com.example.IListener.onOpened()"));
}

// The recording bridge needs no definitions: calls, field reads and proxies work for names it has
// not been told about.
TEST(RecordingJavaBridgeTest, RecordsCallsWithTypedArgumentsInOrder) {
  RecordingJavaBridge bridge;
  auto proxy = bridge.createProxy("com.example.IListener");
  // No such field was defined, yet the object comes back carrying the requested name, which is
  // checked on the recorded argument below.
  JavaObject size = bridge.getStaticObjectField("com.example.Size", "BIG");
  bridge.callStatic("com.example.Manager", "prepare",
                    {JavaArg::string("id"), JavaArg::object(size, "com.example.Size"), JavaArg::proxy(proxy),
                     JavaArg::object(bridge.currentActivity(), types::kActivity), JavaArg::boolean(false)});
  // Has to come before the boolean call, whose answer it sets.
  bridge.setBooleanResult(true);
  EXPECT_TRUE(bridge.callStaticBoolean("com.example.Manager", "isShowing", {}));

  // callNames() shortens the class to its last part and leaves out field reads. The records hold
  // three entries: one field read and two calls. Creating the proxy and asking for the activity
  // add none.
  EXPECT_THAT(bridge.callNames(), ElementsAre("Manager.prepare", "Manager.isShowing"));
  EXPECT_EQ(bridge.records().size(), 3u) << "the field read is recorded too";
  auto prepare = bridge.lastCall("Manager", "prepare");
  // Stops the test here if the call was not recorded, since the lines below dereference the
  // result.
  ASSERT_TRUE(prepare);
  EXPECT_THAT(prepare->argTypes(), ElementsAre(types::kString, "com.example.Size", "com.example.IListener",
                                               types::kActivity, types::kBoolean));
  EXPECT_EQ(prepare->args[1].asObject()->name, "BIG");
  // Compares pointers: the record keeps the very proxy that was passed, so a test can invoke its
  // callbacks later.
  EXPECT_EQ(prepare->args[2].asProxy(), proxy);
  EXPECT_FALSE(bridge.lastCall("Manager", "free"));
}

}  // namespace
