#pragma once
// Ref<T>: a handle to an object or component that turns null when its target is destroyed.
// `if (ref)` is the liveness test; never keep a raw pointer across frames.
#include <cstddef>
#include <type_traits>

#include "engine/core/object.h"

namespace engine::core {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(ObjectTable::get(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  Handle handle() const { return handle_; }
  void reset() { handle_ = Handle{}; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  Handle handle_;
};

}  // namespace engine::core
