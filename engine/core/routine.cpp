/*
 * Turns co_await expressions into RoutineWait records. An awaiter stores its record in the
 * awaiting coroutine's promise, where RoutineScheduler reads it to decide when to resume. Awaiting
 * another routine hands that routine to the scheduler as a child.
 */
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine::core {

// The exception stops here: the coroutine then reaches its final suspend and counts as done, so a
// waiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::error(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("Routine ended by an exception.");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineScheduler* s = RoutineScheduler::current();
  if (!s) {
    // Without a scheduler the child simply runs to completion at once.
    Handle h = child.release();
    while (h && !h.done()) h.resume();
    if (h) h.destroy();
    return false;
  }
  RoutineId id = s->startChild(std::move(child));
  // The child may end during startChild, before the parent's wait is recorded. finish() then finds
  // no Child wait to resume, so suspending here would leave the parent waiting forever.
  if (s->finished(id)) return false;
  RoutineWait w;
  w.kind = RoutineWait::Kind::Child;
  w.child = id;
  parent.promise().wait = std::move(w);
  return true;
}

namespace {

int64_t currentFrame() {
  RoutineScheduler* s = RoutineScheduler::current();
  return s ? s->frame() : Time::frameCount();
}

RoutineWait make(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  // Even waitSeconds(0) therefore waits for the next frame.
  w.frame = currentFrame() + 1;
  return w;
}

}  // namespace

WaitAwaiter waitSeconds(float seconds) {
  RoutineWait w = make(RoutineWait::Kind::Seconds);
  w.time = Time::timeAsDouble() + seconds;
  return {std::move(w)};
}

WaitAwaiter waitSecondsRealtime(float seconds) {
  RoutineWait w = make(RoutineWait::Kind::RealtimeSeconds);
  w.time = Time::realtimeAsDouble() + seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() { return {make(RoutineWait::Kind::NextFrame)}; }

WaitAwaiter endOfFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  RoutineScheduler* s = RoutineScheduler::current();
  int64_t frame = currentFrame();
  // In frame 10 this gives 10 before the end phase has begun and 11 once it has.
  w.frame = (s && s->endOfFramePassed()) ? frame + 1 : frame;
  return {std::move(w)};
}

WaitAwaiter until(std::function<bool()> predicate) {
  RoutineWait w = make(RoutineWait::Kind::Until);
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

WaitAwaiter waitFor(std::shared_ptr<const AsyncOperation> operation) {
  RoutineWait w = make(RoutineWait::Kind::Operation);
  w.operation = std::move(operation);
  return {std::move(w)};
}

}  // namespace engine::core
