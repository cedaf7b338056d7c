#pragma once
// A collider made from a mesh: its convex hull on a rigid body (or when `convex` is set), its
// triangles when it is static. After changing the mesh's data, call sharedMesh's markChanged()
// and setMesh() again.
#include <memory>

#include "engine/physics/collider.h"

namespace engine::physics {

class MeshCollider final : public Collider {
 public:
  const std::shared_ptr<core::Mesh>& sharedMesh() const { return sharedMesh_; }
  void setMesh(std::shared_ptr<core::Mesh> mesh);
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  static void registerType();
  ColliderShape shape() const override;

 private:
  std::shared_ptr<core::Mesh> sharedMesh_;
  bool convex_ = false;
};

}  // namespace engine::physics
