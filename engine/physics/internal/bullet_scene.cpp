#include "engine/physics/internal/bullet_scene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/object_info.h"

namespace engine::physics::internal {
namespace {

// The sweep-and-prune broadphase keeps its pairs in an order that depends only on what was
// added and where, so runs repeat exactly (the tree broadphase orders by memory address). It
// needs bounds; things outside them still collide, just less efficiently.
constexpr float kWorldHalfSize = 10000.0f;
// A mission scene holds a few hundred colliders; the sweep's arrays are sized for this many.
constexpr unsigned kMaxObjects = 8192;
// Contact pools are made up front at this size and grow from the heap when full; Bullet's
// default of 4096 each holds about 7 MB that a scene of this size never touches.
constexpr int kContactPoolSize = 512;

btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
  return info;
}

// Bullet asks about the children of compound shapes through global hooks; there is one physics
// world, so one matrix at a time.
const LayerMatrix* activeMatrix = nullptr;

bool childPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderProxy*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderProxy*>(b->getUserPointer());
  if (!ca || !cb || !activeMatrix) return true;
  return activeMatrix->collides(ca->layer, cb->layer);
}

const ObjectInfo* infoOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

bool pairWanted(const ObjectInfo& a, const ObjectInfo& b) {
  if (!a.detect || !b.detect) return false;
  if (a.body && a.body == b.body) return false;
  if (a.trigger || b.trigger) {
    if (!a.body && !b.body) return false;
  } else if (!a.dynamic && !b.dynamic) {
    return false;
  }
  return (a.group & b.mask) != 0 && (b.group & a.mask) != 0;
}

}  // namespace

struct BulletScene::Filter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectInfo* a = infoOf(p0);
    const ObjectInfo* b = infoOf(p1);
    return a && b && pairWanted(*a, *b);
  }
};

BulletScene::BulletScene(const LayerMatrix& matrix)
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<bt32BitAxisSweep3>(btVector3(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                                                    btVector3(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize), kMaxObjects)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<Filter>()) {
  activeMatrix = &matrix;
  gCompoundChildShapePairCallback = childPairCollides;
  gCompoundCompoundChildShapePairCallback = childPairCollides;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static objects are refreshed by hand when they move; only moving ones each step.
  world_->setForceUpdateAllAabbs(false);
}

BulletScene::~BulletScene() {
  // Everything must have been taken out by its owner before the world goes.
  world_.reset();
  if (activeMatrix) activeMatrix = nullptr;
}

bool BulletScene::hasRoom() const {
  // The sweep keeps a handle of its own besides those of the objects.
  if (world_->getNumCollisionObjects() + 2 < static_cast<int>(kMaxObjects)) return true;
  core::Log::error("Physics: a scene holds at most " + std::to_string(kMaxObjects - 2) +
                   " colliders; this one is left out");
  return false;
}

void BulletScene::add(btRigidBody& body) {
  if (hasRoom()) world_->addRigidBody(&body);
}

void BulletScene::remove(btRigidBody& body) { world_->removeRigidBody(&body); }

void BulletScene::add(btCollisionObject& object) {
  if (hasRoom()) world_->addCollisionObject(&object);
}

void BulletScene::remove(btCollisionObject& object) { world_->removeCollisionObject(&object); }

void BulletScene::step(float dt) { world_->stepSimulation(dt, 0, dt); }

void BulletScene::refreshBounds(btCollisionObject& object) { world_->updateSingleAabb(&object); }

void BulletScene::wakeBodiesIn(const btVector3& lo, const btVector3& hi) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject()) body->activate(true);
      return true;
    }
  } waker;
  // A little more than the bounds: a body resting on top only touches them.
  btVector3 margin(0.05f, 0.05f, 0.05f);
  world_->getBroadphase()->aabbTest(lo - margin, hi + margin, waker);
}

}  // namespace engine::physics::internal
