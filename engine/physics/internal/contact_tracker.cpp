/*
 * Works out which collider pairs began, went on or stopped touching by comparing Bullet's
 * manifolds with the pairs kept from the previous update. Contact points are gathered and sorted
 * by the two serials, then merged with the previous list, which has the same order. Pairs found in
 * both give Stay, new ones Enter, vanished ones Exit unless both sides sleep. The touches point
 * into Bullet's manifolds, so they must be used before the dispatcher changes.
 */
#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/convert.h"

namespace engine::physics::internal {
namespace {

uint32_t hooksOnObject(const core::GameObject& go) {
  uint32_t h = 0;
  for (const auto& c : go.components()) h |= c->hooks();
  return h;
}

// Looks at the same objects that delivery calls: the collider's own and, if different, its body's.
uint32_t hooksOfSide(const ContactEvent::Side& side) {
  Collider* c = side.collider.get();
  if (!c) return 0;
  uint32_t h = hooksOnObject(c->gameObject());
  if (Rigidbody* rb = side.body.get(); rb && &rb->gameObject() != &c->gameObject()) h |= hooksOnObject(rb->gameObject());
  return h;
}

// Velocity of a point on the body before the step: linear part plus spin crossed with the arm from
// the centre of mass. With linear (0, -3, 0), spin (0, 0, 2) and arm (1, 0, 0) it is (0, -1, 0). A
// collider without a body counts as still.
btVector3 velocityBefore(const ColliderProxy& c, const btVector3& point) {
  const BodyProxy* b = c.body;
  if (!b) return btVector3(0, 0, 0);
  return b->linearBefore + b->angularBefore.cross(point - b->comBefore);
}

}  // namespace

ColliderProxy* ContactTracker::colliderAt(const ObjectInfo& info, int childIndex) {
  if (info.collider) return info.collider;
  if (!info.body) return nullptr;
  const auto& solids = info.body->solids;
  // The index names a child of the compound, and solids follows the same order. An index out of
  // range is settled only when there is a single child; otherwise the contact is dropped.
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
  return solids.size() == 1 ? solids.front() : nullptr;
}

void ContactTracker::gather(btCollisionDispatcher& dispatcher, std::vector<Touch>& out) {
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* i0 = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
    auto* i1 = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
    if (!i0 || !i1) continue;
    // Nothing is worked out between two sleeping things: their pairs are kept as they were.
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    bool trigger = i0->trigger || i1->trigger;
    // Triggers need real overlap, a distance below zero, while solid pairs count from
    // kContactOffset on.
    float limit = trigger ? 0.0f : kContactOffset;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() >= limit) continue;
      ColliderProxy* c0 = colliderAt(*i0, pt.m_index0);
      ColliderProxy* c1 = colliderAt(*i1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The lower serial becomes side a whichever way round Bullet holds the pair, so a pair has
      // the same key in every step.
      bool zeroFirst = c0->serial < c1->serial;
      Touch t;
      t.pa = zeroFirst ? c0 : c1;
      t.pb = zeroFirst ? c1 : c0;
      t.a = t.pa->serial;
      t.b = t.pb->serial;
      t.point = &pt;
      t.aIsBody0 = zeroFirst;
      t.order = static_cast<uint32_t>(out.size());
      out.push_back(t);
    }
  }
  // Brings all points of a pair together, even from several manifolds. The gathering order breaks
  // ties, as std::sort does not keep equal elements in place.
  std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) {
    if (x.a != y.a) return x.a < y.a;
    return x.b != y.b ? x.b < y.b : x.order < y.order;
  });
}

ContactTracker::Pair ContactTracker::pairOf(const Touch& t) {
  Pair p;
  p.a = t.a;
  p.b = t.b;
  p.sideA = {t.pa->collider, t.pa->body ? t.pa->body->rigidbody : nullptr};
  p.sideB = {t.pb->collider, t.pb->body ? t.pb->body->rigidbody : nullptr};
  p.trigger = t.pa->trigger || t.pb->trigger;
  return p;
}

// Finds the Bullet object that stands for a collider: its own, or its body's when it is a compound
// child. Null means it is not in the Bullet world now.
const btCollisionObject* ContactTracker::objectOf(const Collider* c) {
  const ColliderProxy* p = c ? c->proxy_ : nullptr;
  if (!p) return nullptr;
  if (p->object) return p->inBulletWorld ? p->object.get() : nullptr;
  return p->body && p->body->inBulletWorld && p->childIndex >= 0 ? p->body->body.get() : nullptr;
}

// A pair not found this step still touches when both sides sleep (Bullet did not look at it).
bool ContactTracker::stillTouching(const Pair& p) const {
  const btCollisionObject* a = objectOf(p.sideA.collider.get());
  const btCollisionObject* b = objectOf(p.sideB.collider.get());
  if (!a || !b || a->isActive() || b->isActive()) return false;
  // A collider listed in refiltered_ does not get the benefit of sleep: its unseen pair ends.
  return std::find(refiltered_.begin(), refiltered_.end(), p.a) == refiltered_.end() &&
         std::find(refiltered_.begin(), refiltered_.end(), p.b) == refiltered_.end();
}

// Asked for Enter and Stay only; exits are sent without this test.
bool ContactTracker::wantsAny(const Pair& p) {
  uint32_t wanted = p.trigger ? core::kHookTriggerAny : core::kHookCollisionAny;
  return ((hooksOfSide(p.sideA) | hooksOfSide(p.sideB)) & wanted) != 0;
}

void ContactTracker::fillContact(ContactEvent& e, const Touch* first, const Touch* last) {
  btVector3 impulse(0, 0, 0);
  for (const Touch* t = first; t != last; ++t) {
    const btManifoldPoint& pt = *t->point;
    // Bullet's normal points from its second body towards its first, so it is flipped when a is
    // the second.
    btVector3 normal = t->aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
    btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    e.points.push_back({fromBt(at), fromBt(normal), t->pa->collider, t->pb->collider, pt.getDistance()});
    // Sums the impulses along the normals; friction is not part of it. Two points with normal (0,
    // 1, 0) and impulses 2 and 3 give (0, 5, 0).
    impulse += normal * pt.getAppliedImpulse();
  }
  // A group holds at least one touch, so there is a first point to measure at.
  btVector3 at = toBt(e.points.front().point);
  e.relativeVelocity = fromBt(velocityBefore(*first->pa, at) - velocityBefore(*first->pb, at));
  e.impulseOnA = fromBt(impulse);
}

std::vector<ContactEvent> ContactTracker::update(btCollisionDispatcher& dispatcher) {
  std::vector<Touch>& touches = touches_;
  touches.clear();
  gather(dispatcher, touches);

  std::vector<ContactEvent> events;
  std::vector<Pair>& current = current_;
  current.clear();
  auto prev = previous_.begin();
  auto emitExit = [&](const Pair& p) {
    if (stillTouching(p)) {
      // Lands at its sorted place, because the merge handles smaller pairs before larger ones; the
      // next update relies on that order.
      current.push_back(p);
      return;
    }
    ContactEvent e;
    e.phase = ContactEvent::Phase::Exit;
    e.trigger = p.trigger;
    e.a = p.sideA;
    e.b = p.sideB;
    events.push_back(std::move(e));
  };
  // With (1,2) and (1,4) before and (1,2) and (1,3) now, this gives Stay for (1,2), Enter for
  // (1,3) and, after the loop, Exit for (1,4) if it is not asleep.
  for (size_t i = 0; i < touches.size();) {
    size_t j = i;
    while (j < touches.size() && touches[j].a == touches[i].a && touches[j].b == touches[i].b) ++j;  // one pair's points
    Pair p = pairOf(touches[i]);
    while (prev != previous_.end() && *prev < p) emitExit(*prev++);
    bool existed = prev != previous_.end() && !(p < *prev);
    if (existed) ++prev;
    if (wantsAny(p)) {
      ContactEvent e;
      e.phase = existed ? ContactEvent::Phase::Stay : ContactEvent::Phase::Enter;
      e.trigger = p.trigger;
      e.a = p.sideA;
      e.b = p.sideB;
      if (!p.trigger) fillContact(e, &touches[i], &touches[j]);
      events.push_back(std::move(e));
    }
    // Kept even when nobody listens, so a component that starts listening during a contact gets
    // Stay, not Enter.
    current.push_back(p);
    i = j;
  }
  while (prev != previous_.end()) emitExit(*prev++);
  // Swapping keeps the storage of both lists for reuse; the old list is cleared at the next
  // update.
  std::swap(previous_, current_);
  // Each mark holds for one update only.
  refiltered_.clear();
  return events;
}

}  // namespace engine::physics::internal
