/*
 * Keeps routines in a slot table, with index_ mapping ids to positions. Starting a routine appends
 * a slot and runs it to its first wait; resume() then tests the waits in each phase. Ended or
 * stopped routines are only marked dead, and collect() frees them later, so positions hold while
 * coroutines run. Call beginFrame() before a frame's phases, since it clears the end-of-frame
 * flag.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine::core {

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineId RoutineScheduler::start(Routine routine, Component* owner) {
  if (!routine.valid()) return 0;
  Slot slot;
  slot.id = nextId_++;
  slot.owner = owner;
  // Tells a routine without an owner from one whose owner was destroyed; only the latter is ended
  // by resume().
  slot.hasOwner = owner != nullptr;
  slot.handle = routine.release();
  index_[slot.id] = slots_.size();
  slots_.push_back(std::move(slot));
  RoutineId id = slots_.back().id;
  run(slots_.size() - 1);
  return id;
}

RoutineId RoutineScheduler::startChild(Routine child) {
  // This pointer is invalid once push_back grows the table, so what is needed from the parent is
  // copied first.
  const Slot* parent = find(running_);
  Component* owner = parent && parent->hasOwner ? parent->owner.get() : nullptr;
  RoutineId parentId = running_;
  if (!child.valid()) return 0;
  Slot slot;
  slot.id = nextId_++;
  slot.owner = owner;
  slot.hasOwner = parent && parent->hasOwner;
  slot.handle = child.release();
  slot.parent = parentId;
  index_[slot.id] = slots_.size();
  slots_.push_back(std::move(slot));
  RoutineId id = slots_.back().id;
  run(slots_.size() - 1);
  return id;
}

bool RoutineScheduler::finished(RoutineId id) const {
  const Slot* s = find(id);
  return !s || s->dead;
}

void RoutineScheduler::run(size_t index) {
  // Runs nest when a routine starts or awaits another, so the outer values are restored
  // afterwards.
  RoutineId previous = running_;
  RoutineScheduler* previousCurrent = current_;
  current_ = this;
  RoutineId id = slots_[index].id;
  running_ = id;
  Routine::Handle h = slots_[index].handle;
  h.promise().wait = RoutineWait{};
  h.resume();
  running_ = previous;
  current_ = previousCurrent;
  // The table may have grown while the routine ran: look the slot up again.
  auto it = index_.find(id);
  if (it != index_.end() && h.done() && !slots_[it->second].dead) finish(it->second);
}

void RoutineScheduler::finish(size_t index) {
  slots_[index].dead = true;
  anyDead_ = true;
  RoutineId id = slots_[index].id;
  RoutineId parent = slots_[index].parent;
  if (!parent) return;
  Slot* p = find(parent);
  if (!p || p->dead) return;
  const RoutineWait& w = p->handle.promise().wait;
  // The id check skips a parent that is not waiting for this child, such as one still executing
  // inside startChild.
  if (w.kind == RoutineWait::Kind::Child && w.child == id) {
    // The parent goes on right after its child, in the same phase.
    run(index_[parent]);
  }
}

// Until's predicate is called only in AfterUpdate and from its frame on. An empty predicate is
// never ready; a null operation is ready at once.
bool RoutineScheduler::ready(const Slot& s, Phase phase, int64_t frame, double gameTime, double realTime) const {
  const RoutineWait& w = s.handle.promise().wait;
  if (frame < w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::EndOfFrame: return phase == Phase::EndOfFrame;
    case RoutineWait::Kind::NextFrame: return phase == Phase::AfterUpdate;
    case RoutineWait::Kind::Seconds: return phase == Phase::AfterUpdate && gameTime >= w.time;
    case RoutineWait::Kind::RealtimeSeconds: return phase == Phase::AfterUpdate && realTime >= w.time;
    case RoutineWait::Kind::Until: return phase == Phase::AfterUpdate && w.predicate && w.predicate();
    case RoutineWait::Kind::Operation:
      return phase == Phase::AfterUpdate && (!w.operation || w.operation->isDone());
    case RoutineWait::Kind::Child: return false;  // resumed by its child's end
    case RoutineWait::Kind::None: return phase == Phase::AfterUpdate;
  }
  return false;
}

void RoutineScheduler::resume(Phase phase, int64_t frame, double gameTime, double realTime) {
  frame_ = frame;
  // Set before the loop, so a routine that awaits endOfFrame() again during this phase waits for
  // the next frame.
  if (phase == Phase::EndOfFrame) endOfFramePassed_ = true;
  // Routines started during the loop have already run to their first wait and are left for a later
  // call.
  size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    Slot& s = slots_[i];
    if (s.dead) continue;
    if (s.hasOwner) {
      Component* owner = s.owner.get();
      // An inactive object ends its routines for good; they do not pause.
      if (!owner || !owner->gameObject().activeInHierarchy()) {
        s.dead = true;
        anyDead_ = true;
        continue;
      }
    }
    if (ready(s, phase, frame, gameTime, realTime)) run(i);
  }
}

// Only marks the slot, because a routine may stop itself while its frame is executing. It still
// runs on to its next suspension.
void RoutineScheduler::stop(RoutineId id) {
  Slot* s = find(id);
  if (s && !s->dead) {
    s->dead = true;
    anyDead_ = true;
  }
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
  for (Slot& s : slots_) {
    if (!s.dead && s.hasOwner && s.owner.get() == owner) {
      s.dead = true;
      anyDead_ = true;
    }
  }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  const Slot* s = find(id);
  return s && !s->dead;
}

size_t RoutineScheduler::count() const {
  return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; }));
}

void RoutineScheduler::collect() {
  // A running coroutine's frame must not be destroyed, nor the table compacted under run().
  if (!anyDead_ || running_ != 0) return;
  std::vector<Slot> alive;
  alive.reserve(slots_.size());
  std::vector<Routine::Handle> toDestroy;
  for (Slot& s : slots_) {
    if (s.dead) {
      toDestroy.push_back(s.handle);
    } else {
      alive.push_back(std::move(s));
    }
  }
  slots_ = std::move(alive);
  index_.clear();
  // Compacting shifts positions: with the middle of three slots dead, the last moves from 2 to 1.
  for (size_t i = 0; i < slots_.size(); ++i) index_[slots_[i].id] = i;
  anyDead_ = false;
  // Destroying a frame runs the destructors of its locals; do it after the tables are consistent.
  for (Routine::Handle h : toDestroy) h.destroy();
}

void RoutineScheduler::clear() {
  // Emptying the tables first lets destructors that call back find no routines. nextId_ is kept,
  // so old ids are not reused.
  std::vector<Slot> all = std::move(slots_);
  slots_.clear();
  index_.clear();
  anyDead_ = false;
  for (Slot& s : all) s.handle.destroy();
}

// The pointer holds only until slots_ grows or is compacted.
RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &slots_[it->second];
}

const RoutineScheduler::Slot* RoutineScheduler::find(RoutineId id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &slots_[it->second];
}

}  // namespace engine::core
