#pragma once
// The physics of the world: one simulation step per fixed step (Bullet inside), layer filtering,
// ray casts, and contact and trigger callbacks delivered after each step.
//
// A fixed step: bring moved transforms, kinematic bodies and changed settings into the
// simulation; step once by the fixed step length; write dynamic bodies back to their transforms;
// deliver the step's contact and trigger callbacks to the components that override them.
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::physics {

class Collider;
class Rigidbody;

namespace internal {
class Simulation;
}

struct RaycastQuery {
  core::Vector3 origin;
  core::Vector3 direction;
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = LayerMask::defaultRaycastLayers();
  bool includeTriggers = false;
  // The colliders of this body are not hit (a car feeling the ground under itself).
  const Rigidbody* ignoreBody = nullptr;
};

// A sphere swept along a ray: what a camera or a probe of some size would meet first.
struct SphereCastQuery {
  core::Vector3 origin;
  core::Vector3 direction;
  float radius = 0.1f;
  float maxDistance = std::numeric_limits<float>::infinity();
  LayerMask layerMask = LayerMask::defaultRaycastLayers();
  bool includeTriggers = false;
  const Rigidbody* ignoreBody = nullptr;
};

class PhysicsWorld final : public core::FrameSystem {
 public:
  // The physics world of the runtime that exists. It outlives every object of the game world.
  static PhysicsWorld& current();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  core::Vector3 gravity() const;
  void setGravity(const core::Vector3& g);

  // The layer collision matrix: whether colliders on layers a and b pass through each other.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool getIgnoreLayerCollision(int a, int b) const;
  // Gravity and the matrix back to their defaults (everything collides).
  void resetSettings();

  // The nearest hit along the ray within maxDistance.
  std::optional<RaycastHit> raycast(const core::Vector3& origin, const core::Vector3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    LayerMask layerMask = LayerMask::defaultRaycastLayers(),
                                    bool includeTriggers = false);
  std::optional<RaycastHit> raycast(const RaycastQuery& query);
  // Several rays that lie close together (a car's wheels) in one search of the world: hits[i] is
  // what raycast(queries[i]) gives.
  void raycast(std::span<const RaycastQuery> queries, std::span<std::optional<RaycastHit>> hits);
  // The first collider a sphere of query.radius meets when it moves from query.origin along the
  // direction; distance is how far its centre got. A collider the sphere starts in is not met.
  std::optional<RaycastHit> sphereCast(const SphereCastQuery& query);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const core::Vector3& origin, const core::Vector3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask layerMask = LayerMask::defaultRaycastLayers(),
                                     bool includeTriggers = false);

  // Counts, for tests and diagnostics.
  int bodyCount() const;
  int colliderCount() const;

  void beginFrame() override;
  void fixedStep(float dt) override;

  // Used by colliders and bodies as they come and go.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  internal::Simulation& simulation() { return *sim_; }

 private:
  friend class runtime::Runtime;
  static inline PhysicsWorld* current_ = nullptr;

  void join();

  std::unique_ptr<internal::Simulation> sim_;
};

}  // namespace engine::physics
