/*
 * Gives a loose track object its look at the start and carries it through its first hit by the
 * car. The quality setting picks terminationMode in start, and onCollisionEnter reads it later to
 * choose between freezing, removing or leaving the object. The object's own layer doubles as the
 * mark of a hit, while hitDetected opens the height check in update. Both ways of removing the
 * object go through removalTarget, so they agree on what disappears.
 */
#include "game/mission/obstacle_controller.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/vector3.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"

namespace game::mission {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::physics::Rigidbody;

namespace {
// A height in world units: a hit object at -20 or lower is removed.
constexpr float kOutOfBoundsHeight = -20.0f;
}

// The random suffix helps to tell obstacles apart in the log, but two of them can draw the same
// number, so the name is no unique key.
void ObstacleController::start() {
  GameObject& go = gameObject();
  go.setName(go.name() + "_" + std::to_string(engine::core::Random::shared().range(0, 9999)));
  dressForQuality();
  // The offset is added to the body's present centre of mass, so a negative cogDepth lowers it and
  // makes the object harder to tip; zero leaves it alone.
  if (cogDepth != 0.0f) {
    if (auto* body = getComponent<Rigidbody>()) body->setCenterOfMass(body->centerOfMass() + Vector3::up() * cogDepth);
  }
}

// Each case sets terminationMode, so a value set before start does not survive it. The default
// case takes 0 and every number outside 1 to 3.
void ObstacleController::dressForQuality() {
  auto* body = getComponent<Rigidbody>();
  std::shared_ptr<engine::render::Material> material;
  switch (data::IO::Settings::Quality()) {
    case 1:
      terminationMode = TerminationMode::Sleep;
      if (body) body->interpolation = engine::physics::RigidbodyInterpolation::None;
      removeShadingObject(Shadow);
      material = MatMedium;
      break;
    case 2:
    case 3:
      terminationMode = TerminationMode::Never;
      if (body) body->interpolation = engine::physics::RigidbodyInterpolation::Interpolate;
      if (Shadow) Shadow->setEulerAngles({0.0f, LightDirection, 0.0f});
      material = MatHigh;
      break;
    default:
      terminationMode = TerminationMode::Terminate;
      if (body) body->interpolation = engine::physics::RigidbodyInterpolation::None;
      removeShadingObject(AmbientOcclusion);
      removeShadingObject(Shadow);
      material = MatLow;
      break;
  }
  // Left only here, so that dontApplyMat spares the material while the termination mode,
  // interpolation and shading parts still follow the quality.
  if (dontApplyMat) return;
  if (auto* renderer = getComponent<engine::render::MeshRenderer>()) renderer->setSharedMaterial(material);
}

// Takes the reference itself in order to empty it: a second call for the same part, at the hit
// after start, then returns at once.
void ObstacleController::removeShadingObject(engine::core::Ref<engine::core::Transform>& part) {
  if (!part) return;
  engine::core::destroy(&part->gameObject());
  part.reset();
}

void ObstacleController::onCollisionEnter(const engine::physics::Collision& collision) {
  GameObject& go = gameObject();
  // The layer set further down makes this a one-time reaction: later contacts add no second
  // impulse and start no second routine.
  if (go.layer() == kHitLayer) return;
  // The touched collider's own object decides the layer test; collision.gameObject serves only
  // when there is no collider.
  GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject;
  if (!other || other->layer() != engine::core::Layers::nameToLayer("chassie")) return;
  // A child object has a layer of its own, so it must move to the hit layer along with its parent.
  // myCol keeps it for sleepLater.
  if (engine::core::Transform* col = transform().find("collider")) {
    myCol = &col->gameObject();
    myCol->setLayer(kHitLayer);
  }
  go.setLayer(kHitLayer);
  // An impulse is divided by the mass: a liftForce of 6 on a mass of 2 adds 3 units per second
  // upwards.
  if (auto* body = getComponent<Rigidbody>()) body->addForce(Vector3::up() * liftForce, engine::physics::ForceMode::Impulse);
  hitDetected = true;
  removeShadingObject(Shadow);
  // Never starts neither routine, so such an object stays until it falls out of bounds.
  if (terminationMode == TerminationMode::Sleep) startRoutine(sleepLater());
  if (terminationMode == TerminationMode::Terminate) startRoutine(removeLater());
}

// Leaves the visible object lying where it is and takes away only its physics and this component,
// which also ends the height check in update.
engine::core::Routine ObstacleController::sleepLater() {
  co_await engine::core::waitSeconds(static_cast<float>(TerminateTimeInSec));
  if (auto* body = getComponent<Rigidbody>()) {
    body->isKinematic = true;
    body->detectCollisions = false;
    engine::core::destroy(body);
  }
  if (myCol) engine::core::destroy(myCol.get());
  engine::core::destroy(this);
}

engine::core::Routine ObstacleController::removeLater() {
  co_await engine::core::waitSeconds(static_cast<float>(TerminateTimeInSec));
  engine::core::destroy(&removalTarget());
}

// The conditional covers the whole "DestroyParent && parent", so an object without a parent falls
// back to itself. Removing the parent takes everything else below it along.
GameObject& ObstacleController::removalTarget() {
  engine::core::Transform* parent = transform().parent();
  return DestroyParent && parent ? parent->gameObject() : gameObject();
}

void ObstacleController::update() {
  // An object that was never hit stays, however low it lies; a hit one is checked in every
  // termination mode.
  if (!hitDetected || transform().position().y > kOutOfBoundsHeight) return;
  engine::core::Log::info("[" + gameObject().name() + "]: <Terminated_Out_Of_Bounds>");
  engine::core::destroy(&removalTarget());
}

void ObstacleController::registerType() {
  // The numbers repeat the enum's values in the header and must change with them.
  engine::core::registerEnum<TerminationMode>("ObstacleController/TerminationMode",
                                              {{"Sleep", 0}, {"Terminate", 1}, {"Never", 2}});
  engine::core::registerComponent<ObstacleController>("ObstacleController")
      .field("terminationMode", &ObstacleController::terminationMode)
      .field("TerminateTimeInSec", &ObstacleController::TerminateTimeInSec)
      .field("liftForce", &ObstacleController::liftForce)
      .field("cogDepth", &ObstacleController::cogDepth)
      .field("AmbientOcclusion", &ObstacleController::AmbientOcclusion)
      .field("Shadow", &ObstacleController::Shadow)
      .field("LightDirection", &ObstacleController::LightDirection)
      .field("MatLow", &ObstacleController::MatLow)
      .field("MatMedium", &ObstacleController::MatMedium)
      .field("MatHigh", &ObstacleController::MatHigh)
      .field("dontApplyMat", &ObstacleController::dontApplyMat)
      .field("DestroyParent", &ObstacleController::DestroyParent)
      .field("hitDetected", &ObstacleController::hitDetected)
      .field("myCol", &ObstacleController::myCol);
}

}  // namespace game::mission
