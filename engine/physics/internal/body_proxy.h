#pragma once
// The simulation's record of one rigid body: its Bullet body, the compound shape of its solid
// colliders and the state kept between steps (written pose, interpolation, velocities before the
// step).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/internal/object_info.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics::internal {

struct ColliderProxy;

// The settings of a Rigidbody as last given to Bullet.
struct BodySettings {
  float mass = 0.0f;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  float dt = 0.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;
  bool operator==(const BodySettings&) const = default;
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // the compound's only child while it has no colliders
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> solids;  // compound children, by child index
  ObjectInfo info;
  BodySettings applied;
  bool settingsApplied = false;
  bool inBulletWorld = false;
  bool massDirty = true;  // mass, centre of mass or inertia to work out again
  bool filterDirty = true;

  core::Vector3 com;  // centre of mass in the body's local space
  uint64_t writtenVersion = 0;

  // Interpolation between the last two physics poses of the body origin.
  btTransform previousPose = btTransform::getIdentity();
  btTransform currentPose = btTransform::getIdentity();
  bool showingInterpolated = false;
  uint64_t shownVersion = 0;

  btVector3 linearBefore{0, 0, 0};
  btVector3 angularBefore{0, 0, 0};
  btVector3 comBefore{0, 0, 0};
};

}  // namespace engine::physics::internal
