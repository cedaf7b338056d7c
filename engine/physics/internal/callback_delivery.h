#pragma once
// Hands a step's contact and trigger events to the components that override the matching hook,
// on each collider's object and on its body's object. A callback may move, re-layer, disable or
// destroy objects: every party is looked up through its handle just before its call.
#include <vector>

#include "engine/physics/internal/contact_event.h"

namespace engine::physics::internal {

class CallbackDelivery {
 public:
  static void deliver(const std::vector<ContactEvent>& events);

 private:
  static void deliverSide(const ContactEvent& e, bool toA);
  static void collision(const ContactEvent& e, bool toA, core::GameObject& target, uint32_t hook);
  static void trigger(const ContactEvent& e, bool toA, core::GameObject& target, uint32_t hook);
  static Collision mirrored(const ContactEvent& e, bool toA);
};

}  // namespace engine::physics::internal
