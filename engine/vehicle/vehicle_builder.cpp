/*
 * Builds a complete car from a setup: a root with the rigidbody, drivetrain, axles and dynamics, a
 * child with the body's box, and four wheel children wired into the axles. Only mass, sizes and
 * positions are taken from the setup here; the rest of the tuning is left to CarDynamics, which
 * gets the shared setup. Creation and wiring all happen between beginBuild() and endBuild().
 */
#include "engine/vehicle/vehicle_builder.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/wheel.h"

namespace engine::vehicle {
namespace {

using core::GameObject;
using core::Vector3;

// The tyre's collider sits a little inside the rolling radius, so that it touches the ground
// only when the suspension bottoms out.
constexpr float kTyreColliderShare = 0.85f;

// A name without a layer falls back to layer 0.
int layerNamed(const char* name) { return std::max(core::Layers::nameToLayer(name), 0); }

GameObject* child(GameObject& parent, const char* name, int layer) {
  GameObject* go = GameObject::create(name);
  go->setLayer(layer);
  go->transform().setParent(&parent.transform(), false);
  return go;
}

void addBody(GameObject& root, const VehicleSetup& s) {
  GameObject* body = child(root, "Body", layerNamed("chassie"));
  auto* box = body->addComponent<physics::BoxCollider>();
  float h = std::max(s.body.height - s.body.groundClearance, 0.2f);
  // The root's origin lies midway between the axles, so unequal overhangs shift the box: with a
  // wheelbase of 2.5 and overhangs of 0.8 and 0.6 it runs from 2.05 to -1.85, centred at 0.1.
  float front = s.wheelbase * 0.5f + s.body.frontOverhang;
  float back = -s.wheelbase * 0.5f - s.rearOverhang();
  box->setSize({s.body.width, h, front - back});
  box->setCenter({0.0f, s.body.groundClearance + h * 0.5f, (front + back) * 0.5f});
}

Wheel* addWheel(GameObject& root, const char* name, const VehicleSetup& s, float side, float z, float track) {
  GameObject* go = child(root, name, layerNamed("Wheel"));
  go->transform().setLocalPosition({side * track * 0.5f, s.wheel.radius, z});
  auto* wheel = go->addComponent<Wheel>();
  auto* tyre = go->addComponent<physics::SphereCollider>();
  tyre->setRadius(s.wheel.radius * kTyreColliderShare);
  // The sphere is wider than the tyre, so it moves towards the car until its outer side is flush
  // with the tyre's: radius 0.255 and width 0.2 give a shift of 0.155, leaving 0.1 outside the
  // wheel's centre. A sphere narrower than the tyre stays centred.
  tyre->setCenter({-side * std::max(tyre->radius() - s.wheel.width * 0.5f, 0.0f), 0.0f, 0.0f});
  GameObject* model = child(*go, "Model", go->layer());
  wheel->model = &model->transform();
  return wheel;
}

}  // namespace

GameObject* buildVehicle(const std::shared_ptr<VehicleSetup>& setup, const std::string& name,
                         const Vector3& position, const core::Quaternion& rotation, ControllerSelection selection) {
  // Without a setup nothing is created, and the caller gets null; this must come before
  // beginBuild() so that no build is left open.
  if (!setup) return nullptr;
  const VehicleSetup& s = *setup;
  core::World::current().beginBuild();
  GameObject* root = GameObject::create(name);
  root->setLayer(layerNamed("chassie"));
  root->transform().setPositionAndRotation(position, rotation);
  auto* rb = root->addComponent<physics::Rigidbody>();
  rb->mass = s.body.mass;
  rb->interpolation = physics::RigidbodyInterpolation::Interpolate;
  root->addComponent<Drivetrain>();
  auto* axles = root->addComponent<Axles>();
  auto* dynamics = root->addComponent<CarDynamics>();
  dynamics->setup = setup;
  dynamics->controller = selection;
  addBody(*root, s);
  float half = s.wheelbase * 0.5f;
  axles->frontAxle.leftWheel = addWheel(*root, "WheelFL", s, -1.0f, half, s.axles.front.track);
  axles->frontAxle.rightWheel = addWheel(*root, "WheelFR", s, 1.0f, half, s.axles.front.track);
  axles->rearAxle.leftWheel = addWheel(*root, "WheelRL", s, -1.0f, -half, s.axles.rear.track);
  axles->rearAxle.rightWheel = addWheel(*root, "WheelRR", s, 1.0f, -half, s.axles.rear.track);
  core::World::current().endBuild();
  return root;
}

}  // namespace engine::vehicle
