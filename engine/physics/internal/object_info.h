#pragma once
// What the broadphase filter and the queries need to know about one Bullet collision object;
// every object we add carries one as its user pointer.
#include <cstdint>

namespace engine::physics::internal {

struct BodyProxy;
struct ColliderProxy;

struct ObjectInfo {
  uint32_t group = 0;  // the layers of the object's colliders, one bit each
  uint32_t mask = 0;   // the layers those colliders collide with
  BodyProxy* body = nullptr;          // set on a body's object and on triggers that follow a body
  ColliderProxy* collider = nullptr;  // set on the own object of a static collider or a trigger
  bool dynamic = false;               // a non-kinematic body
  bool trigger = false;
  bool detect = true;                 // false: the object takes part in nothing
};

}  // namespace engine::physics::internal
