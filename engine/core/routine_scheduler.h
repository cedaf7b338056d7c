#pragma once
// Runs the routines of the world: starts them, resumes them in their frame phase, ends them with
// their owner.
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine::core {

class Component;

class RoutineScheduler {
 public:
  enum class Phase { AfterUpdate, EndOfFrame };

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. owner may be null (the routine then lives until it
  // ends or the scheduler is cleared).
  RoutineId start(Routine routine, Component* owner);
  void stop(RoutineId id);
  void stopOwnedBy(const Component* owner);
  bool isRunning(RoutineId id) const;
  size_t count() const;

  // Resumes every routine whose wait is over in this phase of frame `frame`.
  void resume(Phase phase, int64_t frame, double gameTime, double realTime);
  // Destroys the frames of routines that ended or were stopped.
  void collect();
  void clear();

  // The scheduler that is running routines now (set by World).
  static RoutineScheduler* current() { return current_; }
  static void setCurrent(RoutineScheduler* s) { current_ = s; }

  // Used by Routine::ChildAwaiter.
  RoutineId startChild(Routine child);
  bool finished(RoutineId id) const;

  // Frame bookkeeping used by the waits.
  int64_t frame() const { return frame_; }
  bool endOfFramePassed() const { return endOfFramePassed_; }
  void beginFrame(int64_t frame) {
    frame_ = frame;
    endOfFramePassed_ = false;
  }

 private:
  struct Slot {
    RoutineId id = 0;
    Ref<Component> owner;
    bool hasOwner = false;
    Routine::Handle handle;
    RoutineId parent = 0;
    bool dead = false;
  };

  // Resumes slot i once; returns false when it has ended.
  void run(size_t index);
  bool ready(const Slot& s, Phase phase, int64_t frame, double gameTime, double realTime) const;
  void finish(size_t index);
  Slot* find(RoutineId id);
  const Slot* find(RoutineId id) const;

  std::vector<Slot> slots_;
  std::unordered_map<RoutineId, size_t> index_;
  RoutineId nextId_ = 1;
  RoutineId running_ = 0;
  int64_t frame_ = 0;
  bool endOfFramePassed_ = false;
  bool anyDead_ = false;
  static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine::core
