#pragma once
// The simulation's record of one collider: its Bullet shape and where it lives (a child of its
// body's compound shape, or its own collision object when static or a trigger).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/object_info.h"

namespace engine::physics::internal {

struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  const core::Transform* transform = nullptr;  // the collider's, kept at hand for the per-step checks
  const core::GameObject* gameObject = nullptr;
  uint64_t serial = 0;  // registration order: fixes every iteration and callback order
  BodyProxy* body = nullptr;

  ColliderShape built;  // what the shape was made from
  core::Vector3 builtScale;
  bool builtConvex = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> triangles;  // kept alive for a triangle-mesh shape
  btVector3 offset{0, 0, 0};  // the scaled centre in the object's axes
  float volume = 0.0f;

  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  ObjectInfo info;
  bool inBulletWorld = false;
  bool pending = true;       // to be (re)assigned to a body or made its own object
  bool filterDirty = false;  // layers or collision settings changed: pairs to be found again

  int layer = 0;
  bool trigger = false;
  int childIndex = -1;            // in the body's compound
  uint64_t seenVersion = 0;       // the transform version last brought into the simulation
  btTransform relative = btTransform::getIdentity();  // to the body origin, for compound children
};

}  // namespace engine::physics::internal
