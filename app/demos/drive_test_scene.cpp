/*
 * Builds the test track and its car in code and registers that build as a scene. The car starts at
 * the origin facing the ramp along +z, with the wall beyond the ramp's top and the cones to one
 * side. Fixed parts come from block() and have a collider but no Rigidbody; the cones have both.
 */
#include "app/demos/drive_test_scene.h"

#include <algorithm>
#include <cmath>

#include "app/demos/drive_test_driver.h"
#include "app/demos/drive_test_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/vehicle_builder.h"

namespace parking::app::demos {

using namespace engine;
using namespace engine::vehicle;
namespace {

using core::GameObject;
using core::Vector3;

constexpr float kGrade = 0.15f;
constexpr float kRampFoot = 30.0f;  // z where the ramp starts
constexpr float kRampLength = 20.0f;
constexpr float kRampTop = 10.0f;
constexpr int kCones = 10;

// An unknown layer name gives a negative number, so the scene can still be built with the fallback
// layer.
int layerOr(const char* name, int fallback) {
  int l = core::Layers::nameToLayer(name);
  return l >= 0 ? l : fallback;
}

GameObject* block(GameObject* parent, const char* name, Vector3 at, Vector3 size, core::Quaternion rotation = {}) {
  GameObject* go = GameObject::create(name);
  if (parent) go->transform().setParent(&parent->transform(), false);
  go->setLayer(layerOr("NoCollisionCount", 0));
  go->transform().setPositionAndRotation(at, rotation);
  go->addComponent<physics::BoxCollider>()->setSize(size);
  return go;
}

// A slope rising towards +z from its foot, then a level top, both 1 m thick.
void addRamp() {
  GameObject* ramp = GameObject::create("Ramp");
  float a = std::atan(kGrade);
  float rise = kRampLength * std::sin(a);
  // The middle of the upper face, moved half a metre into the slab at right angles to it. With a =
  // 8.5 degrees the rise is 2.97 m and the centre lies at y 0.99, z 39.96, so the upper face
  // starts at ground level exactly at the foot.
  Vector3 mid{0.0f, 0.5f * rise - 0.5f * std::cos(a), kRampFoot + 0.5f * kRampLength * std::cos(a) + 0.5f * std::sin(a)};
  // Negative, because a positive turn about x would lower the +z end.
  block(ramp, "Slope", mid, {6.0f, 1.0f, kRampLength}, core::Quaternion::euler(-a * core::mathf::kRad2Deg, 0, 0));
  float topStart = kRampFoot + kRampLength * std::cos(a);
  block(ramp, "Top", {0.0f, rise - 0.5f, topStart + 0.5f * kRampTop}, {6.0f, 1.0f, kRampTop});
}

// Traffic cones: small loose bodies, each with its collider on a child, as obstacles are built.
void addCones() {
  GameObject* row = GameObject::create("Cones");
  for (int i = 0; i < kCones; ++i) {
    GameObject* cone = GameObject::create("Cone" + std::to_string(i + 1));
    cone->transform().setParent(&row->transform(), false);
    // From z 4 to z 22 at x 8, clear of the ramp, which reaches only 3 m to each side.
    cone->transform().setPosition({8.0f, 0.0f, 4.0f + 2.0f * static_cast<float>(i)});
    auto* rb = cone->addComponent<physics::Rigidbody>();
    rb->mass = 2.5f;
    GameObject* collider = GameObject::create("collider");
    collider->transform().setParent(&cone->transform(), false);
    auto* box = collider->addComponent<physics::BoxCollider>();
    box->setSize({0.3f, 0.5f, 0.3f});
    // Half the height up, so the box stands on the cone's origin.
    box->setCenter({0.0f, 0.25f, 0.0f});
  }
}

void addCar(const std::string& carSetup) {
  auto setup = scene::Resources::load<VehicleSetup>(carSetup);
  if (!setup) {
    core::Log::error("[DriveTest]: no car setup \"" + carSetup + "\"; driving the built-in one");
    // A missing setup is logged but does not stop the scene; the car gets default values.
    setup = std::make_shared<VehicleSetup>();
  }
  GameObject* car = buildVehicle(setup, "Car", {0.0f, 0.02f, 0.0f});
  car->addComponent<DriveTestDriver>();
  car->addComponent<DriveTestProbe>();
}

}  // namespace

void buildDriveTestScene(const std::string& carSetup) {
  core::World::current().beginBuild();
  // Sizes are full edges, so a centre at -0.5 puts the surface at y 0, from which the driver's
  // height tests count.
  block(nullptr, "Ground", {0.0f, -0.5f, 20.0f}, {200.0f, 1.0f, 200.0f});
  addRamp();
  addCones();
  block(nullptr, "Wall", {0.0f, 1.0f + kRampLength * std::sin(std::atan(kGrade)), kRampFoot + kRampLength + kRampTop + 1.0f},
        {8.0f, 2.0f, 0.4f});
  addCar(carSetup);
  core::World::current().endBuild();
}

void registerDriveTestScene() {
  // The lambda is needed for the default car setup, as default arguments are not part of a
  // function's type.
  scene::SceneManager::registerBuilder("drive_test", [] { buildDriveTestScene(); });
}

}  // namespace parking::app::demos
