/*
 * Runs posted tasks one at a time on a thread of its own, earliest due time first. post() queues
 * under the mutex and wakes the loop, which sleeps until the nearest task is due and runs it
 * unlocked.
 */
#include "engine/android/plugin_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine::android {

PluginThread::PluginThread() : thread_([this] { loop(); }) {}

PluginThread::~PluginThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void PluginThread::post(std::chrono::milliseconds delay, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(Task{Clock::now() + delay, nextOrder_++, std::move(task)});
  }
  wake_.notify_all();
}

void PluginThread::waitIdle() {
  if (isCurrentThread()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !busy_); });
}

// Expects a non-empty list and the mutex held. Equal due times fall back to posting order.
size_t PluginThread::nextDue() const {
  size_t best = 0;
  for (size_t i = 1; i < tasks_.size(); ++i) {
    const Task& a = tasks_[i];
    const Task& b = tasks_[best];
    if (a.due < b.due || (a.due == b.due && a.order < b.order)) best = i;
  }
  return best;
}

void PluginThread::loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    size_t i = nextDue();
    // A copy: the list may grow (and move) while the lock is released during the wait.
    Clock::time_point due = tasks_[i].due;
    if (due > Clock::now()) {
      // A post() ends this wait early, and the loop then chooses again: a task due in 10 ms
      // overtakes one due in 100 ms.
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> run = std::move(tasks_[i].run);
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    // Set before unlocking, so waitIdle() does not take the emptied list for idleness.
    busy_ = true;
    lock.unlock();
    try {
      run();
    } catch (const std::exception& e) {
      core::Log::error(std::string("[AdPlugin]: a callback failed: ") + e.what());
    }
    lock.lock();
    busy_ = false;
  }
  idle_.notify_all();
}

}  // namespace engine::android
