/*
 * Collects actions from other threads and runs them in one batch on the thread that drains.
 */
#include "game/ads/marshalled_events.h"

#include <exception>

#include "engine/core/log.h"

namespace game::ads {

void MarshalledEvents::add(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  marshalledEvents_.push_back(std::move(action));
  hasMarshalledEventsWaiting_.store(true);
}

void MarshalledEvents::drain(const std::string& context) {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(mutex_);
    // Swap and flag reset share one lock, so an add falls wholly before or after them. Actions run
    // unlocked and may call add themselves; that work waits for the next drain.
    actions.swap(marshalledEvents_);
    hasMarshalledEventsWaiting_.store(false);
  }
  for (auto& action : actions) {
    try {
      action();
    } catch (const std::exception& e) {
      engine::core::Log::error(std::string(e.what()) + " (" + context + ")");
    } catch (...) {
      engine::core::Log::error("An action from the ad plug-in failed (" + context + ")");
    }
  }
}

}  // namespace game::ads
