#pragma once
// The thread of the desktop stand-in plug-in: runs posted tasks after their delays, in the order
// they come due, so that callbacks reach the game from a thread of their own as on Android.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::android {

class PluginThread {
 public:
  PluginThread();
  // Drops tasks not yet due and waits for a running one.
  ~PluginThread();
  PluginThread(const PluginThread&) = delete;
  PluginThread& operator=(const PluginThread&) = delete;

  void post(std::chrono::milliseconds delay, std::function<void()> task);
  // Blocks until no task is queued or running (tasks posted meanwhile included). Returns at once
  // on the plug-in thread itself.
  void waitIdle();
  bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Task {
    Clock::time_point due;
    uint64_t order = 0;
    std::function<void()> run;
  };

  void loop();
  size_t nextDue() const;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Task> tasks_;
  uint64_t nextOrder_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine::android
