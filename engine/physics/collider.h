#pragma once
// Base of the colliders. A collider belongs to the nearest Rigidbody on its object or an
// ancestor (it becomes part of that body's compound shape); without one it is static. Its layer
// is its game object's layer. A trigger reports overlaps instead of colliding. Changes of shape
// or trigger flag (through the setters) take effect from the next physics step.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/mesh.h"
#include "engine/core/vector3.h"

namespace engine::physics {

class Rigidbody;

namespace internal {
struct ColliderProxy;
class ContactTracker;
class Simulation;
}  // namespace internal

// The geometry a collider stands for, in its object's space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  core::Vector3 center;
  core::Vector3 size;   // box
  float radius = 0.0f;  // sphere, capsule
  float height = 0.0f;  // capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const core::Mesh> mesh;
  uint64_t meshVersion = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public core::Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);

  ~Collider() override;
  void onEnable() override;
  void onDisable() override;

  // The body this collider is part of, or null while it is static (or not in the world).
  Rigidbody* attachedRigidbody() const;
  // Whether the physics world currently holds this collider.
  bool inWorld() const { return proxy_ != nullptr; }

  virtual ColliderShape shape() const = 0;

 protected:
  // Tells the physics world that the shape changed.
  void shapeChanged();
  bool isTrigger_ = false;

 private:
  friend class internal::ContactTracker;
  friend class internal::Simulation;
  internal::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine::physics
