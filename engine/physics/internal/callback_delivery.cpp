/*
 * Turns each contact event into calls on components, first for side a and then for side b. Each
 * side reaches the collider's own object and, if different, the object of its body; there the
 * components whose hook bits match the event are called. Collision hooks get a Collision turned to
 * the receiver's point of view, trigger hooks just the other collider. Handles are resolved again
 * between calls, since a callback can destroy what comes next.
 */
#include "engine/physics/internal/callback_delivery.h"

#include "engine/core/game_object.h"

namespace engine::physics::internal {
namespace {

// Gives a single hook bit, which serves both to select components and to choose the method to
// call.
uint32_t hookFor(const ContactEvent& e) {
  using P = ContactEvent::Phase;
  if (e.trigger) {
    return e.phase == P::Enter ? core::kHookTriggerEnter : e.phase == P::Stay ? core::kHookTriggerStay : core::kHookTriggerExit;
  }
  return e.phase == P::Enter ? core::kHookCollisionEnter
         : e.phase == P::Stay ? core::kHookCollisionStay
                               : core::kHookCollisionExit;
}

// The components of `go` that take this hook now, as handles (a call may add or remove some).
std::vector<core::Ref<core::Component>> takers(const core::GameObject& go, uint32_t hook) {
  std::vector<core::Ref<core::Component>> out;
  for (const auto& c : go.components()) {
    if (c->hooks() & hook) out.emplace_back(c.get());
  }
  return out;
}

// Tested right before each call, as an earlier callback may have destroyed or disabled the
// component.
bool mayCall(const core::Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

void CallbackDelivery::deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    deliverSide(e, true);
    deliverSide(e, false);
  }
}

void CallbackDelivery::deliverSide(const ContactEvent& e, bool toA) {
  const ContactEvent::Side& self = toA ? e.a : e.b;
  Collider* collider = self.collider.get();
  // Side b is resolved only after side a's callbacks have run, so a collider destroyed by them
  // gets no call of its own.
  if (!collider || collider->destroyRequested()) return;
  uint32_t hook = hookFor(e);
  core::Ref<core::GameObject> own(&collider->gameObject());
  core::Ref<core::GameObject> bodyObject;
  // Stays empty when the body sits on the collider's own object; otherwise its components would be
  // called twice for one event.
  if (Rigidbody* rb = self.body.get(); rb && &rb->gameObject() != own.get()) bodyObject = &rb->gameObject();
  for (const core::Ref<core::GameObject>& target : {own, bodyObject}) {
    core::GameObject* go = target.get();
    if (!go || go->destroyRequested()) continue;
    if (e.trigger) {
      trigger(e, toA, *go, hook);
    } else {
      collision(e, toA, *go, hook);
    }
  }
}

// Builds the event as one side sees it: a's view keeps the signs, b's negates them. An impulseOnA
// of (0, 5, 0) reaches b as (0, -5, 0).
Collision CallbackDelivery::mirrored(const ContactEvent& e, bool toA) {
  Collision c;
  const ContactEvent::Side& other = toA ? e.b : e.a;
  c.collider = other.collider.get();
  // Once the other collider is gone its body is withheld as well, so these four pointers are
  // either usable together or null, apart from a static collider's null body.
  c.rigidbody = c.collider ? other.body.get() : nullptr;
  c.gameObject = c.collider ? &c.collider->gameObject() : nullptr;
  c.transform = c.collider ? &c.collider->transform() : nullptr;
  float s = toA ? 1.0f : -1.0f;
  c.relativeVelocity = e.relativeVelocity * s;
  c.impulse = e.impulseOnA * s;
  c.contacts.reserve(e.points.size());
  for (const ContactPoint& p : e.points) {
    ContactPoint q = p;
    q.normal = p.normal * s;
    // The point and its separation are the same from both sides; only the normal and the two
    // collider roles change.
    if (!toA) std::swap(q.thisCollider, q.otherCollider);
    c.contacts.push_back(q);
  }
  return c;
}

void CallbackDelivery::collision(const ContactEvent& e, bool toA, core::GameObject& target, uint32_t hook) {
  auto list = takers(target, hook);
  // Leaves before the contact points are copied when no component here takes the hook.
  if (list.empty()) return;
  Collision data = mirrored(e, toA);
  for (const auto& ref : list) {
    core::Component* c = ref.get();
    if (!mayCall(c)) continue;
    if (hook == core::kHookCollisionEnter) {
      c->onCollisionEnter(data);
    } else if (hook == core::kHookCollisionStay) {
      c->onCollisionStay(data);
    } else {
      c->onCollisionExit(data);
    }
  }
}

void CallbackDelivery::trigger(const ContactEvent& e, bool toA, core::GameObject& target, uint32_t hook) {
  auto list = takers(target, hook);
  for (const auto& ref : list) {
    // The other collider may have gone in an earlier call.
    Collider* other = (toA ? e.b : e.a).collider.get();
    core::Component* c = ref.get();
    if (!other || !mayCall(c)) continue;
    if (hook == core::kHookTriggerEnter) {
      c->onTriggerEnter(*other);
    } else if (hook == core::kHookTriggerStay) {
      c->onTriggerStay(*other);
    } else {
      c->onTriggerExit(*other);
    }
  }
}

}  // namespace engine::physics::internal
