#pragma once
// Turns the touching pairs found in each step into enter, stay and exit events per pair of
// colliders, in a fixed order (by the colliders' registration order). Pairs whose bodies all
// sleep still touch but report no stay.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/internal/contact_event.h"

namespace engine::physics::internal {

struct ColliderProxy;
struct ObjectInfo;

class ContactTracker {
 public:
  // Colliders closer than this count as touching (triggers: only when they overlap).
  static constexpr float kContactOffset = 0.01f;

  std::vector<ContactEvent> update(btCollisionDispatcher& dispatcher);
  void clear() {
    previous_.clear();
    refiltered_.clear();
  }
  // The collider's object was taken out and put back in: its sleeping pairs are not kept.
  void refiltered(uint64_t serial) { refiltered_.push_back(serial); }

 private:
  struct Pair {
    uint64_t a = 0, b = 0;
    ContactEvent::Side sideA, sideB;
    bool trigger = false;
    // A pair that turns from touching to overlapping (a collider became a trigger) is a new one.
    bool operator<(const Pair& o) const {
      if (a != o.a) return a < o.a;
      return b != o.b ? b < o.b : trigger < o.trigger;
    }
  };
  struct Touch {
    uint64_t a = 0, b = 0;
    ColliderProxy* pa = nullptr;
    ColliderProxy* pb = nullptr;
    const btManifoldPoint* point = nullptr;
    bool aIsBody0 = true;
    uint32_t order = 0;  // where Bullet listed it, to sort ties the same way every run
  };

  static void gather(btCollisionDispatcher& dispatcher, std::vector<Touch>& out);
  static ColliderProxy* colliderAt(const ObjectInfo& info, int childIndex);
  static Pair pairOf(const Touch& t);
  static void fillContact(ContactEvent& e, const Touch* first, const Touch* last);
  static bool wantsAny(const Pair& p);
  static const btCollisionObject* objectOf(const Collider* c);
  bool stillTouching(const Pair& p) const;

  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Touch> touches_;
  std::vector<uint64_t> refiltered_;
};

}  // namespace engine::physics::internal
