/*
 * Answers ray casts in two stages: Bullet's broadphase proposes objects, then their shapes are
 * tested one by one. A query first becomes a Ray, a finite segment, and hits are measured as
 * fractions 0..1 along it. Candidates reach testObject through Walker, which follows a single ray,
 * or through Gatherer, which collects what lies in a box around a whole batch. ShapeTester hands
 * each hit to a callback that keeps the nearest or collects them all, and hitOf turns the result
 * into world terms. The tester holds its ray by reference, so the ray has to outlive it.
 */
#include "engine/physics/internal/ray_query.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/transform.h"
#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/convert.h"

namespace engine::physics::internal {
namespace {

// Bullet needs an end point; an endless ray is cut here.
constexpr float kLongestRay = 100000.0f;

// A length of 0, the default, marks a query that gave no usable ray; batch relies on this to skip
// it.
struct Ray {
  btVector3 from, to;
  float length = 0.0f;
};

// The fraction is relative to one ray's length, so only hits of the same ray may be compared by
// it. The normal is in world axes.
struct Hit {
  float fraction = 1.0f;
  btVector3 normal;
  ColliderProxy* collider = nullptr;
};

std::optional<Ray> rayOf(const RaycastQuery& q) {
  core::Vector3 dir = q.direction.normalized();
  // The negated comparison also turns away a NaN distance, which a plain <= 0 test would let
  // through.
  if (dir.sqrMagnitude() == 0.0f || !(q.maxDistance > 0.0f)) return std::nullopt;
  float length = std::min(q.maxDistance, kLongestRay);
  return Ray{toBt(q.origin), toBt(q.origin + dir * length), length};
}

const ObjectInfo* infoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

// A first test on the whole object. A body's group joins the layers of all its colliders, so
// passing here only means that one of them may match; testObject checks the layer again per
// collider.
bool objectWanted(const RaycastQuery& q, const ObjectInfo* info) {
  if (!info || !info->detect) return false;
  if (info->trigger && !q.includeTriggers) return false;
  if (q.ignoreBody && info->body && info->body->rigidbody == q.ignoreBody) return false;
  return (info->group & q.layerMask.value) != 0;
}

// Slabs: where a ray from `from` along `d` (fractions 0..1) meets a box of half size `h` about
// the origin; the face normal at the entry.
bool rayBox(const btVector3& from, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  // Starting with the range 0..1 makes the enter > leave test reject boxes behind the start or
  // past the end too. From x = -3 with d = 10 and h = 1 the x slab gives 0.2 to 0.4, so the ray
  // enters at x = -1 with normal -1.
  float enter = 0.0f, leave = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the ray is either between them
    // all the way or misses the box.
    if (std::fabs(d[i]) < 1e-12f) {
      if (from[i] < -h[i] || from[i] > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - from[i]) / d[i];
    float t1 = (h[i] - from[i]) / d[i];
    // Moving up the axis, the ray enters through the low face, whose normal is -1; moving down,
    // the two times come out swapped and the high face is the entry.
    float s = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside: no entry to report
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Solves |from + t * d| = r with b as half the usual linear term; the smaller root is the entry.
// From (-3, 0, 0) with d = (10, 0, 0) and r = 1: a = 100, b = -30, c = 8, disc = 100, so t = (30 -
// 10) / 100 = 0.2.
bool raySphere(const btVector3& from, const btVector3& d, float r, float& t, btVector3& n) {
  float a = d.length2();
  float b = from.dot(d);
  float c = from.length2() - r * r;
  if (c <= 0.0f) return false;  // starts inside
  float disc = b * b - a * c;
  if (disc < 0.0f || a <= 0.0f) return false;
  float hit = (-b - std::sqrt(disc)) / a;
  if (hit < 0.0f || hit > 1.0f) return false;
  t = hit;
  n = (from + d * hit).normalized();
  return true;
}

// Tests one shape placed at `xf`; boxes and spheres exactly, anything else through Bullet.
class ShapeTester {
 public:
  ShapeTester(const Ray& ray, std::function<void(const Hit&)> found) : ray_(ray), found_(std::move(found)) {}

  void test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& xf, ColliderProxy* c) {
    if (!c) return;
    // The ray is moved into the shape's axes, where box and sphere sit at the origin. A rigid pose
    // leaves fractions as they are, so only the normal has to be turned back.
    btTransform inv = xf.inverse();
    btVector3 from = inv * ray_.from;
    btVector3 d = inv.getBasis() * (ray_.to - ray_.from);
    float t = 0.0f;
    btVector3 n;
    int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE) {
      if (rayBox(from, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n)) report(t, xf.getBasis() * n, c);
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
      if (raySphere(from, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n)) report(t, xf.getBasis() * n, c);
    } else {
      general(object, shape, xf, c);
    }
  }

 private:
  void report(float t, const btVector3& n, ColliderProxy* c) { found_({t, n, c}); }

  void general(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& xf, ColliderProxy* c) {
    struct One : btCollisionWorld::RayResultCallback {
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A mesh can report several triangles. The closest fraction so far is kept and returned,
        // so a farther triangle cannot replace a nearer one.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit = true;
        return r.m_hitFraction;
      }
      btVector3 normal;
      bool hit = false;
    } one;
    btTransform from(btQuaternion::getIdentity(), ray_.from);
    btTransform to(btQuaternion::getIdentity(), ray_.to);
    btCollisionObjectWrapper wrap(nullptr, shape, object, xf, -1, -1);
    btCollisionWorld::rayTestSingleInternal(from, to, &wrap, one);
    if (one.hit) report(one.m_closestHitFraction, one.normal.normalized(), c);
  }

  const Ray& ray_;
  std::function<void(const Hit&)> found_;
};

void testObject(const RaycastQuery& query, ShapeTester& tester, const btCollisionObject* object) {
  const ObjectInfo* info = infoOf(object);
  if (!objectWanted(query, info)) return;
  const btTransform& xf = object->getWorldTransform();
  // An object with its own collider has one shape. Otherwise it is a body's compound, where child
  // i belongs to solids[i]; bounding the loop by solids.size() also keeps out the placeholder
  // child of a body without solids.
  if (info->collider) {
    if (query.layerMask.contains(info->collider->layer)) tester.test(object, object->getCollisionShape(), xf, info->collider);
    return;
  }
  const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
  const auto& solids = info->body->solids;
  for (int i = 0; i < compound->getNumChildShapes() && i < static_cast<int>(solids.size()); ++i) {
    if (!query.layerMask.contains(solids[i]->layer)) continue;
    tester.test(object, compound->getChildShape(i), xf * compound->getChildTransform(i), solids[i]);
  }
}

// Walks the broadphase along the ray and tests every wanted collider it passes.
struct Walker : btBroadphaseRayCallback {
  Walker(const RaycastQuery& q, const Ray& r, std::function<void(const Hit&)> found)
      : query(q), tester(r, std::move(found)) {
    // Bullet's tree walk reads these fields, so they must be set before rayTest. The direction has
    // unit length, which makes m_lambda_max the ray's length in world units.
    btVector3 dir = (r.to - r.from).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
    m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
    m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
    m_lambda_max = dir.dot(r.to - r.from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    testObject(query, tester, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Objects do not come sorted by distance, so the walk goes on after a hit.
    return true;
  }
  const RaycastQuery& query;
  ShapeTester tester;
};

// Everything the broadphase finds within the bounds.
struct Gatherer : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> found;
};

RaycastHit hitOf(const Ray& ray, const Hit& h) {
  RaycastHit hit;
  hit.point = fromBt(ray.from.lerp(ray.to, h.fraction));
  hit.normal = fromBt(h.normal);
  hit.distance = h.fraction * ray.length;
  hit.collider = h.collider->collider;
  // A trigger that follows a body names that body here, although it is an object of its own.
  hit.rigidbody = h.collider->body ? h.collider->body->rigidbody : nullptr;
  hit.transform = &h.collider->collider->transform();
  return hit;
}

}  // namespace

std::optional<RaycastHit> RayQuery::closest(btCollisionWorld& world, const RaycastQuery& query) {
  auto ray = rayOf(query);
  if (!ray) return std::nullopt;
  std::optional<Hit> best;
  Walker walker(query, *ray, [&](const Hit& h) {
    // The strict comparison lets the first one found win a tie.
    if (!best || h.fraction < best->fraction) best = h;
  });
  world.getBroadphase()->rayTest(ray->from, ray->to, walker);
  if (!best) return std::nullopt;
  return hitOf(*ray, *best);
}

// Writes a slot only when its ray hits something, so the caller clears `hits` beforehand. Queries
// beyond the size of `hits` get no answer.
void RayQuery::batch(btCollisionWorld& world, std::span<const RaycastQuery> queries,
                     std::span<std::optional<RaycastHit>> hits) {
  std::vector<Ray> rays(queries.size());
  // Inverted bounds: the first usable ray replaces both corners.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  size_t usable = 0;
  for (size_t i = 0; i < queries.size(); ++i) {
    auto ray = rayOf(queries[i]);
    if (!ray) continue;
    rays[i] = *ray;
    lo.setMin(ray->from);
    lo.setMin(ray->to);
    hi.setMax(ray->from);
    hi.setMax(ray->to);
    ++usable;
  }
  if (usable == 0) return;
  Gatherer gatherer;
  world.getBroadphase()->aabbTest(lo, hi, gatherer);
  for (size_t i = 0; i < queries.size() && i < hits.size(); ++i) {
    if (rays[i].length <= 0.0f) continue;
    std::optional<Hit> best;
    ShapeTester tester(rays[i], [&](const Hit& h) {
      if (!best || h.fraction < best->fraction) best = h;
    });
    for (const btCollisionObject* o : gatherer.found) testObject(queries[i], tester, o);
    if (best) hits[i] = hitOf(rays[i], *best);
  }
}

// Gives one entry per collider hit, so a body with several colliders can appear more than once.
// Ties stay in the order the broadphase gave them.
std::vector<RaycastHit> RayQuery::all(btCollisionWorld& world, const RaycastQuery& query) {
  auto ray = rayOf(query);
  if (!ray) return {};
  std::vector<RaycastHit> hits;
  Walker walker(query, *ray, [&](const Hit& h) { hits.push_back(hitOf(*ray, h)); });
  world.getBroadphase()->rayTest(ray->from, ray->to, walker);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine::physics::internal
