/*
 * The public face of physics: calls go on to a single Simulation, which holds the state, and
 * vectors are converted to and from Bullet's types on the way. Adding a collider or body also
 * registers this object as a system of the current core::World. Changes to the layer matrix take
 * two steps, the write and then a notice to the simulation.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/missing_runtime.h"
#include "engine/core/world.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/simulation.h"

namespace engine::physics {

PhysicsWorld& PhysicsWorld::current() {
  if (!current_) core::missingRuntime("PhysicsWorld");
  return *current_;
}

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<internal::Simulation>()) {}
// Defined here, where Simulation is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// The game world forgets its systems when it is reset; whoever arrives first brings us back.
void PhysicsWorld::join() { core::World::current().addSystem(this); }

core::Vector3 PhysicsWorld::gravity() const { return internal::fromBt(sim_->gravity()); }

void PhysicsWorld::setGravity(const core::Vector3& g) { sim_->setGravity(internal::toBt(g)); }

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  // The matrix stores whether two layers collide, the opposite of ignore: ignoring 8 and 9 stores
  // false for the pair, and getIgnoreLayerCollision turns it back into true.
  sim_->matrix().set(a, b, !ignore);
  // Writing through matrix() does not raise the flag by itself, so this call has to follow each
  // change.
  sim_->matrixChanged();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const { return !sim_->matrix().collides(a, b); }

void PhysicsWorld::resetSettings() {
  sim_->matrix() = internal::LayerMatrix();
  sim_->matrixChanged();
  // The same value Simulation starts with; the two have to be changed together.
  sim_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

std::optional<RaycastHit> PhysicsWorld::raycast(const core::Vector3& origin, const core::Vector3& direction,
                                                float maxDistance, LayerMask layerMask, bool includeTriggers) {
  // Packed into a query so that both forms of raycast take the same path through the simulation.
  RaycastQuery q;
  q.origin = origin;
  q.direction = direction;
  q.maxDistance = maxDistance;
  q.layerMask = layerMask;
  q.includeTriggers = includeTriggers;
  return sim_->raycast(q);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const RaycastQuery& query) { return sim_->raycast(query); }

void PhysicsWorld::raycast(std::span<const RaycastQuery> queries, std::span<std::optional<RaycastHit>> hits) {
  sim_->raycast(queries, hits);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const SphereCastQuery& query) { return sim_->sphereCast(query); }

std::vector<RaycastHit> PhysicsWorld::raycastAll(const core::Vector3& origin, const core::Vector3& direction,
                                                 float maxDistance, LayerMask layerMask, bool includeTriggers) {
  RaycastQuery q;
  q.origin = origin;
  q.direction = direction;
  q.maxDistance = maxDistance;
  q.layerMask = layerMask;
  q.includeTriggers = includeTriggers;
  return sim_->raycastAll(q);
}

int PhysicsWorld::bodyCount() const { return sim_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return sim_->colliderCount(); }

void PhysicsWorld::beginFrame() { sim_->beginFrame(); }
void PhysicsWorld::fixedStep(float dt) { sim_->fixedStep(dt); }

void PhysicsWorld::add(Collider& collider) {
  // Comes first, so the world has this system again before the simulation takes the collider in.
  join();
  sim_->add(collider);
}

void PhysicsWorld::remove(Collider& collider) { sim_->remove(collider); }

void PhysicsWorld::add(Rigidbody& body) {
  join();
  sim_->add(body);
}

void PhysicsWorld::remove(Rigidbody& body) { sim_->remove(body); }

}  // namespace engine::physics
