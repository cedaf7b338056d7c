#pragma once
// The rule of the ad components that exist at most once: a newcomer finds an older one of its
// type still alive and removes its own object.
#include "engine/core/world.h"

namespace game::ads {

class SingleInstance {
 public:
  template <class T>
  static bool anotherExists(const T* self) {
    for (T* other : engine::core::World::current().findObjectsOfType<T>(true)) {
      if (other != self && !other->destroyRequested()) return true;
    }
    return false;
  }
};

}  // namespace game::ads
