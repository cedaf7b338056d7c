/*
 * Sweeps a sphere along a straight line through the Bullet world and reports the nearest collider
 * it meets. Whole objects are dropped first by trigger flag, ignored body and group. Each hit
 * Bullet then reports is traced to a single collider and checked against the layer mask again,
 * since one object may stand for several colliders.
 */
#include "engine/physics/internal/sweep_query.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/convert.h"

namespace engine::physics::internal {
namespace {

// Keeps the sweep's end point finite when the caller asks for an infinite distance.
constexpr float kLongestSweep = 100000.0f;

const ObjectInfo* infoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

// The nearest wanted collider the sphere meets; a compound child is told apart by the index
// Bullet reports for it.
struct Nearest : btCollisionWorld::ConvexResultCallback {
  explicit Nearest(const SphereCastQuery& q) : query(q) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectInfo* info = infoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info || !info->detect) return false;
    if (info->trigger && !query.includeTriggers) return false;
    if (query.ignoreBody && info->body && info->body->rigidbody == query.ignoreBody) return false;
    return (info->group & query.layerMask.value) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    ColliderProxy* c = colliderOf(r);
    // A rejected child leaves the closest fraction as it was, so a wanted collider farther along
    // can still win.
    if (!c || !query.layerMask.contains(c->layer)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    point = r.m_hitPointLocal;
    // Depending on the shape, Bullet gives the normal in world or object space; the latter is
    // turned by the object's rotation.
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderProxy* colliderOf(const btCollisionWorld::LocalConvexResult& r) const {
    const ObjectInfo* info = infoOf(r.m_hitCollisionObject);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    const auto& solids = info->body->solids;
    // The index picks from solids, so that list must keep the order of the compound's children.
    // Without shape info the first solid is taken.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    if (child < 0 || child >= static_cast<int>(solids.size())) return nullptr;
    return solids[static_cast<size_t>(child)];
  }

  const SphereCastQuery& query;
  ColliderProxy* collider = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
};

}  // namespace

std::optional<RaycastHit> SweepQuery::sphere(btCollisionWorld& world, const SphereCastQuery& query) {
  core::Vector3 dir = query.direction.normalized();
  // Written as !(x > 0) so that NaN is refused along with zero and negative values.
  if (dir.sqrMagnitude() == 0.0f || !(query.maxDistance > 0.0f) || !(query.radius > 0.0f)) return std::nullopt;
  float length = std::min(query.maxDistance, kLongestSweep);
  btSphereShape shape(query.radius);
  btTransform from(btQuaternion::getIdentity(), toBt(query.origin));
  btTransform to(btQuaternion::getIdentity(), toBt(query.origin + dir * length));
  Nearest nearest(query);
  world.convexSweepTest(&shape, from, to, nearest);
  if (!nearest.collider) return std::nullopt;
  RaycastHit hit;
  hit.point = fromBt(nearest.point);
  hit.normal = fromBt(nearest.normal.length2() > 0 ? nearest.normal.normalized() : nearest.normal);
  // This is how far the sphere's centre travels, not the distance to the hit point: a fraction of
  // 0.25 over a length of 20 gives 5.
  hit.distance = nearest.m_closestHitFraction * length;
  hit.collider = nearest.collider->collider;
  hit.rigidbody = nearest.collider->body ? nearest.collider->body->rigidbody : nullptr;
  hit.transform = &nearest.collider->collider->transform();
  return hit;
}

}  // namespace engine::physics::internal
