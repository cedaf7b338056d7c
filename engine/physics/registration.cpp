/*
 * Registers the body type and then the four collider types by calling each one's own registerType,
 * so a further component type needs its line here.
 */
#include "engine/physics/registration.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics {

void registerTypes() {
  Rigidbody::registerType();
  BoxCollider::registerType();
  SphereCollider::registerType();
  CapsuleCollider::registerType();
  MeshCollider::registerType();
}

}  // namespace engine::physics
