/*
 * Checks that opening a window with no display server to reach gives a null window and a reason,
 * both in the caller's error string and in the log.
 */
#include "engine/window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv. A variable that was unset leaves old_ empty, and the destructor then unsets it
    // again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowTest, WithoutADisplayOpeningFailsAndSaysWhy) {
  ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  engine::core::Log::setTerminalQuiet(true);
  engine::core::LogCapture log;
  std::string error;
  EXPECT_EQ(engine::window::Window::open({}, &error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_TRUE(log.contains("Window: no display"));
}

}  // namespace
