#pragma once
// Holds the component that the plug-in's thread reports to, and lets the game thread cut it off
// when the component goes: a report either finishes before the cut or finds nobody.
#include <mutex>

namespace game::ads {

template <class Target>
class ListenerRelay {
 public:
  explicit ListenerRelay(Target* target) : target_(target) {}

  template <class F>
  void forward(F&& f) {
    std::lock_guard lock(mutex_);
    if (target_) f(*target_);
  }
  void detach() {
    std::lock_guard lock(mutex_);
    target_ = nullptr;
  }

 private:
  std::mutex mutex_;
  Target* target_;
};

}  // namespace game::ads
