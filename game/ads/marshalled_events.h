#pragma once
// Work handed from the plug-in's thread to the game thread: actions queued under a lock, taken
// out together and run on the game thread after the lock is released.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace game::ads {

class MarshalledEvents {
 public:
  // Any thread.
  void add(std::function<void()> action);
  bool waiting() const { return hasMarshalledEventsWaiting_.load(); }

  // Game thread: runs the queued actions in order; an action that throws is logged as an error
  // naming `context`, and the others still run.
  void drain(const std::string& context);

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> marshalledEvents_;
  std::atomic<bool> hasMarshalledEventsWaiting_{false};
};

}  // namespace game::ads
