/*
 * Gives objects slots, reusing the most recently freed first. Removal raises the slot's
 * generation, so older handles to it stop matching and a repeated removal does nothing.
 */
#include "engine/core/object.h"

namespace engine::core {

Handle ObjectTable::add(Object* object) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(detail::ObjectSlot{});
  }
  slots_[slot].object = object;
  ++live_;
  return Handle{slot, slots_[slot].generation};
}

void ObjectTable::remove(Handle handle) {
  if (handle.slot == 0 || handle.slot >= slots_.size()) return;
  detail::ObjectSlot& s = slots_[handle.slot];
  if (s.generation != handle.generation) return;
  s.object = nullptr;
  ++s.generation;
  // Skips 0 on wrap-around, the generation of a default handle.
  if (s.generation == 0) s.generation = 1;
  free_.push_back(handle.slot);
  --live_;
}

}  // namespace engine::core
