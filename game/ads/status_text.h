#pragma once
// A status line written on the plug-in's thread and read on the game thread.
#include <mutex>
#include <string>

namespace game::ads {

class StatusText {
 public:
  explicit StatusText(std::string text) : text_(std::move(text)) {}

  std::string get() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  void set(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace game::ads
