#pragma once
// The Bullet world and its parts, with our collision filter: layers and the layer matrix, no
// pairs between two static or kinematic things, none inside one body, triggers only where a body
// takes part.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/internal/layer_matrix.h"

namespace engine::physics::internal {

class BulletScene {
 public:
  explicit BulletScene(const LayerMatrix& matrix);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }

  void add(btRigidBody& body);
  void remove(btRigidBody& body);
  void add(btCollisionObject& object);
  void remove(btCollisionObject& object);
  // One step of dt, without substeps.
  void step(float dt);
  void refreshBounds(btCollisionObject& object);
  // Wakes every body whose bounds meet these.
  void wakeBodiesIn(const btVector3& lo, const btVector3& hi);

 private:
  struct Filter;
  // Whether the broadphase takes one more object (logged when it does not).
  bool hasRoom() const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;
};

}  // namespace engine::physics::internal
