#include "engine/physics/mesh_collider.h"

#include "engine/core/component_registry.h"

namespace engine::physics {

void MeshCollider::registerType() {
  core::registerComponent<MeshCollider>("MeshCollider")
      .field("isTrigger", &MeshCollider::isTrigger_)
      .field("sharedMesh", &MeshCollider::sharedMesh_)
      .field("convex", &MeshCollider::convex_);
}

void MeshCollider::setMesh(std::shared_ptr<core::Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  // A body cannot carry a triangle soup; the world makes it convex when it is attached to one.
  s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
  s.mesh = sharedMesh_;
  s.meshVersion = sharedMesh_ ? sharedMesh_->version() : 0;
  return s;
}

}  // namespace engine::physics
