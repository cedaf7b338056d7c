#pragma once
// Routines: C++20 coroutines that run over several frames, owned by a component.
//
//   Routine Countdown::run() {
//     co_await waitSeconds(1.0f);      // scaled game time; time scale 0 holds it
//     co_await endOfFrame();           // after this frame's GUI
//     co_await nextFrame();            // after next frame's updates
//     co_await until([&] { return done_; });
//     co_await other();                // another routine, to its end
//     co_await waitFor(operation);     // an AsyncOperation, until done
//   }
//
// Start one with Component::startRoutine(run()); it runs at once up to its first wait.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/async_operation.h"

namespace engine::core {

using RoutineId = uint64_t;  // 0 is none

struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, EndOfFrame, Seconds, RealtimeSeconds, Until, Child, Operation };
  Kind kind = Kind::None;
  int64_t frame = 0;  // not before this frame
  double time = 0.0;  // Seconds: game time; RealtimeSeconds: application clock
  std::function<bool()> predicate;
  RoutineId child = 0;
  std::shared_ptr<const AsyncOperation> operation;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it as a child of the awaiting one, with the same owner, to its end.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Resumes after the updates of the first frame at which `seconds` of game time have passed.
WaitAwaiter waitSeconds(float seconds);
// The same on the application clock, unaffected by the time scale.
WaitAwaiter waitSecondsRealtime(float seconds);
WaitAwaiter nextFrame();
// Resumes at the end of this frame (after rendering and the GUI), or of the next one when this
// frame's end has already begun.
WaitAwaiter endOfFrame();
// Resumes after the updates of the first later frame in which `predicate` holds.
WaitAwaiter until(std::function<bool()> predicate);
WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation);

}  // namespace engine::core
