/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying removes
 * it, and changes are passed on while it has a proxy.
 */
#include "engine/physics/collider.h"

#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/collider_proxy.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

Collider::~Collider() {
  if (proxy_) PhysicsWorld::current().remove(*this);
}

void Collider::onEnable() { PhysicsWorld::current().add(*this); }

void Collider::onDisable() { PhysicsWorld::current().remove(*this); }

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Without a proxy there is nothing to notify; the new values simply stay in the fields.
  if (proxy_) PhysicsWorld::current().simulation().colliderChanged(*proxy_);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!proxy_) return nullptr;
  PhysicsWorld::current().simulation().syncStructure();
  // Read only after the sync, with proxy_ tested again, so the answer reflects the structure the
  // sync left.
  return proxy_ && proxy_->body ? proxy_->body->rigidbody : nullptr;
}

}  // namespace engine::physics
