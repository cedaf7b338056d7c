#pragma once
// Base of everything that lives in the world (game objects and components), with its handle.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::core {

// A generational handle: slot and generation; slot 0 is null.
struct Handle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  constexpr bool isNull() const { return slot == 0; }
  constexpr bool operator==(const Handle&) const = default;
};

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
}  // namespace detail

// The table every handle points into. Game thread only.
class ObjectTable {
 public:
  static Handle add(Object* object);
  static void remove(Handle handle);
  static Object* get(Handle handle) noexcept {
    if (handle.slot == 0 || handle.slot >= slots_.size()) return nullptr;
    const detail::ObjectSlot& s = slots_[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
  }
  static size_t liveCount() { return live_; }

 private:
  static inline std::vector<detail::ObjectSlot> slots_{detail::ObjectSlot{}};
  static inline std::vector<uint32_t> free_;
  static inline size_t live_ = 0;
};

class Object {
 public:
  Object() : handle_(ObjectTable::add(this)) {}
  virtual ~Object() { ObjectTable::remove(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  // Set by destroy(); the object goes away at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  friend class World;
  bool destroyRequested_ = false;

 private:
  Handle handle_;
};

}  // namespace engine::core
