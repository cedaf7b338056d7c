/*
 * Connects the body component to its Bullet body. Enabling adds it to the physics world and
 * disabling removes it; reads and commands go through liveProxy, which syncs the simulation's
 * structure before handing out the proxy. Without a proxy, reads fall back to zero, a stored value
 * or the transform, and commands that act on the Bullet body do nothing.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/body_proxy.h"
#include "engine/physics/internal/convert.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

using internal::fromBt;
using internal::toBt;

// The centre of mass is not among the registered fields, so it comes from the colliders until code
// sets it.
void Rigidbody::registerType() {
  core::registerEnum<RigidbodyInterpolation>("RigidbodyInterpolation", {{"None", 0}, {"Interpolate", 1}});
  core::registerComponent<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("interpolation", &Rigidbody::interpolation)
      .field("detectCollisions", &Rigidbody::detectCollisions)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}

// A body that never entered the world has no proxy, so destroying it does not need a physics world
// to exist.
Rigidbody::~Rigidbody() {
  if (proxy_) PhysicsWorld::current().remove(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::current().add(*this); }

void Rigidbody::onDisable() { PhysicsWorld::current().remove(*this); }

internal::BodyProxy* Rigidbody::liveProxy() const {
  if (!proxy_) return nullptr;
  // Must come before proxy_ is returned: the member is read again after the sync, so callers get
  // its state as the sync left it.
  PhysicsWorld::current().simulation().syncStructure();
  return proxy_;
}

core::Vector3 Rigidbody::velocity() const {
  internal::BodyProxy* p = liveProxy();
  return p ? fromBt(p->body->getLinearVelocity()) : core::Vector3{};
}

void Rigidbody::setVelocity(const core::Vector3& v) {
  // A kinematic body is moved by its transform, so a velocity set on it is ignored.
  if (internal::BodyProxy* p = liveProxy(); p && !isKinematic) {
    p->body->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set; without this it would stay
    // where it is.
    p->body->activate();
  }
}

core::Vector3 Rigidbody::angularVelocity() const {
  internal::BodyProxy* p = liveProxy();
  return p ? fromBt(p->body->getAngularVelocity()) : core::Vector3{};
}

void Rigidbody::setAngularVelocity(const core::Vector3& w) {
  if (internal::BodyProxy* p = liveProxy(); p && !isKinematic) {
    p->body->setAngularVelocity(toBt(w));
    p->body->activate();
  }
}

core::Vector3 Rigidbody::getPointVelocity(const core::Vector3& worldPoint) const {
  internal::BodyProxy* p = liveProxy();
  if (!p) return {};
  // Despite its name, the Bullet call wants the offset from the centre of mass in world axes and
  // returns v + w x r. With v = (1,0,0), w = (0,2,0) and r = (0,0,1) the result is (3,0,0).
  return fromBt(p->body->getVelocityInLocalPoint(toBt(worldPoint) - p->body->getCenterOfMassPosition()));
}

core::Vector3 Rigidbody::centerOfMass() const {
  // A centre set by code is returned even outside the world; a computed one needs the proxy.
  if (centerOfMassSet_) return centerOfMass_;
  internal::BodyProxy* p = liveProxy();
  return p ? p->com : core::Vector3{};
}

void Rigidbody::setCenterOfMass(const core::Vector3& local) {
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  // Outside the world the value is only stored.
  if (proxy_) PhysicsWorld::current().simulation().invalidateMass(*proxy_);
}

void Rigidbody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  if (proxy_) PhysicsWorld::current().simulation().invalidateMass(*proxy_);
}

core::Vector3 Rigidbody::worldCenterOfMass() const {
  internal::BodyProxy* p = liveProxy();
  return p ? fromBt(p->body->getCenterOfMassPosition()) : transform().position();
}

core::Vector3 Rigidbody::inertiaTensor() const {
  internal::BodyProxy* p = liveProxy();
  if (!p) return {};
  btVector3 inv = p->body->getInvInertiaDiagLocal();
  // Bullet keeps inverse inertia, with 0 for an axis that cannot be turned. 0.25 becomes 4, and 0
  // stays 0 instead of dividing by zero.
  auto invert = [](float v) { return v > 0.0f ? 1.0f / v : 0.0f; };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

core::Vector3 Rigidbody::position() const {
  internal::BodyProxy* p = liveProxy();
  if (!p) return transform().position();
  btTransform com = p->body->getWorldTransform();
  // Bullet's pose sits at the centre of mass, so the object's origin is found by stepping back by
  // com in local space. With com (0,1,0) and an unrotated Bullet pose at (0,5,0), the origin is
  // (0,4,0).
  return fromBt(com * toBt(-p->com));
}

core::Quaternion Rigidbody::rotation() const {
  internal::BodyProxy* p = liveProxy();
  return p ? fromBt(p->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::addForce(const core::Vector3& force, ForceMode mode) {
  internal::BodyProxy* p = liveProxy();
  if (!p || isKinematic) return;
  btRigidBody& b = *p->body;
  btVector3 f = toBt(force);
  // Zero inverse mass means an immovable body; m is then 0 and the mass-independent modes apply
  // nothing.
  float m = b.getInvMass() > 0.0f ? 1.0f / b.getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: an acceleration of 2 on a mass of 5
    // is applied as a force of 10.
    case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * m); break;
  }
  // Applying a force does not wake a Bullet body by itself. A zero force is left out so that code
  // adding one every step does not keep the body awake.
  if (!f.fuzzyZero()) b.activate();
}

void Rigidbody::addRelativeForce(const core::Vector3& localForce, ForceMode mode) {
  // Uses the simulated rotation, not the transform's, which may be an interpolated one.
  addForce(rotation() * localForce, mode);
}

void Rigidbody::addTorque(const core::Vector3& torque, ForceMode mode) {
  internal::BodyProxy* p = liveProxy();
  if (!p || isKinematic) return;
  btRigidBody& b = *p->body;
  btVector3 t = toBt(torque);
  // Acceleration and VelocityChange are angular: they ignore the inertia.
  btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Acceleration: b.applyTorque(inertia * t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(inertia * t); break;
  }
  if (!t.fuzzyZero()) b.activate();
}

void Rigidbody::addRelativeTorque(const core::Vector3& localTorque, ForceMode mode) {
  addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(const core::Vector3& force, const core::Vector3& worldPoint, ForceMode mode) {
  internal::BodyProxy* p = liveProxy();
  if (!p || isKinematic) return;
  btRigidBody& b = *p->body;
  btVector3 f = toBt(force);
  // The lever arm runs from the centre of mass in world axes; a force whose line misses that
  // centre also turns the body.
  btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
  float m = b.getInvMass() > 0.0f ? 1.0f / b.getInvMass() : 0.0f;
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    // Only the mass is cancelled here, so the spin gained still depends on the inertia.
    case ForceMode::Acceleration: b.applyForce(f * m, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * m, rel); break;
  }
  if (!f.fuzzyZero()) b.activate();
}

void Rigidbody::sleep() {
  internal::BodyProxy* p = liveProxy();
  if (!p || isKinematic) return;
  // The velocities are cleared first, since a sleeping Bullet body keeps them and would move on
  // with them when woken.
  p->body->setLinearVelocity(btVector3(0, 0, 0));
  p->body->setAngularVelocity(btVector3(0, 0, 0));
  p->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::isSleeping() const {
  internal::BodyProxy* p = liveProxy();
  return p && !isKinematic && !p->body->isActive();
}

void Rigidbody::wakeUp() {
  // The forced form is needed because Bullet's plain activate skips kinematic bodies.
  if (internal::BodyProxy* p = liveProxy()) p->body->activate(true);
}

}  // namespace engine::physics
