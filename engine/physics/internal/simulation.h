#pragma once
// The physics world's insides: the records of every collider and body, keeping Bullet in step
// with the game objects (structure, poses, settings, layers), the step itself, write-back,
// interpolation and the step's callbacks.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/bullet_scene.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/layer_matrix.h"
#include "engine/physics/physics_world.h"

namespace engine::physics::internal {

class Simulation {
 public:
  Simulation();
  ~Simulation();

  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  // Brings new colliders and bodies in and sorts colliders to their bodies; cheap when nothing
  // is pending.
  void syncStructure();
  // The body's mass, centre of mass or inertia are to be worked out again.
  void invalidateMass(BodyProxy& body);
  // The collider's shape or trigger flag changed: it is built again before the next step.
  void colliderChanged(ColliderProxy& collider);

  void beginFrame();
  void fixedStep(float dt);

  std::optional<RaycastHit> raycast(const RaycastQuery& query);
  void raycast(std::span<const RaycastQuery> queries, std::span<std::optional<RaycastHit>> hits);
  std::vector<RaycastHit> raycastAll(const RaycastQuery& query);
  std::optional<RaycastHit> sphereCast(const SphereCastQuery& query);

  btVector3 gravity() const { return gravity_; }
  void setGravity(const btVector3& g);
  LayerMatrix& matrix() { return matrix_; }
  void matrixChanged() { matrixChanged_ = true; }

  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }

 private:
  void ensureScene();
  void dropSceneIfEmpty();

  // Structure
  BodyProxy* nearestBody(const Collider& c) const;
  void assign(ColliderProxy& c);
  void detach(ColliderProxy& c);
  void attachToBody(ColliderProxy& c, BodyProxy& b);
  void attachAsObject(ColliderProxy& c);
  bool buildShape(ColliderProxy& c, bool convex);
  btTransform relativeToBody(const ColliderProxy& c, const BodyProxy& b) const;
  btTransform worldPoseOf(const ColliderProxy& c) const;
  void updateMass(BodyProxy& b);
  void placeChildren(BodyProxy& b);
  void refreshFilter(BodyProxy& b);
  void refreshFilter(ColliderProxy& c);

  // Step
  void bringIn(float dt);
  void readdAll();
  void syncCollider(ColliderProxy& c);
  void moveObject(ColliderProxy& c);
  void syncBody(BodyProxy& b, float dt);
  void applySettings(BodyProxy& b, float dt);
  void writeBack();
  void showInterpolated();
  void restorePhysicsPoses();
  bool stepsComing(float dt) const;

  LayerMatrix matrix_;
  bool matrixChanged_ = false;
  btVector3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<BulletScene> scene_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // by serial
  std::vector<std::unique_ptr<BodyProxy>> bodies_;         // by serial
  bool structureDirty_ = false;
  uint64_t nextSerial_ = 1;
  ContactTracker contacts_;

  double frameTime_ = 0.0;
  double lastFixedTime_ = 0.0;
  int64_t lastFrame_ = -1;
};

}  // namespace engine::physics::internal
