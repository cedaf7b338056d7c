#pragma once
// Makes Bullet shapes from collider geometry at a given scale.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/collider.h"

namespace engine::physics::internal {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;  // null when the geometry is unusable
  std::unique_ptr<btStridingMeshInterface> triangles;
  btVector3 offset{0, 0, 0};  // the scaled centre, in the object's axes
  float volume = 0.0f;
};

class ShapeBuilder {
 public:
  // `convex` turns a triangle mesh into its hull (a mesh on a rigid body).
  static BuiltShape build(const ColliderShape& geometry, const core::Vector3& scale, bool convex);

 private:
  static BuiltShape box(const ColliderShape& g, const btVector3& s);
  static BuiltShape sphere(const ColliderShape& g, const btVector3& s);
  static BuiltShape capsule(const ColliderShape& g, const btVector3& s);
  static BuiltShape hull(const ColliderShape& g, const btVector3& s);
  static BuiltShape triangleMesh(const ColliderShape& g, const btVector3& s);
};

}  // namespace engine::physics::internal
