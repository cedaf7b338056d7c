#pragma once
// A world with the content's layers and car setups, a wide flat ground, and helpers that build a
// car driven by a ScriptedCarController and measure it.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/resources.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/registration.h"
#include "engine/vehicle/scripted_car_controller.h"
#include "engine/vehicle/vehicle_builder.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class VehicleFixture : public WorldFixture {
 protected:
  struct Car {
    engine::core::GameObject* root = nullptr;
    engine::vehicle::ScriptedCarController* input = nullptr;
    engine::vehicle::Drivetrain* drivetrain = nullptr;
    engine::vehicle::CarDynamics* dynamics = nullptr;
    engine::physics::Rigidbody* body = nullptr;
    engine::vehicle::Axles* axles = nullptr;

    engine::core::Vector3 position() const { return root->transform().position(); }
    float kmh() const { return drivetrain->speed() * 3.6f; }
  };

  void prepare(engine::runtime::Runtime&) override {
    engine::core::Status layers =
        engine::physics::LayerSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Settings/layers.json");
    ASSERT_TRUE(layers) << layers.error();
  }

  std::shared_ptr<engine::vehicle::VehicleSetup> setup(const std::string& name) {
    return engine::scene::Resources::load<engine::vehicle::VehicleSetup>("Vehicles/" + name);
  }

  engine::core::GameObject* box(const std::string& name, engine::core::Vector3 at, engine::core::Vector3 size,
                                engine::core::Quaternion rotation = {}) {
    auto* go = engine::core::GameObject::create(name);
    go->transform().setPositionAndRotation(at, rotation);
    go->addComponent<engine::physics::BoxCollider>()->setSize(size);
    return go;
  }
  // Flat ground whose top is at y = 0, reaching `half` metres every way.
  engine::core::GameObject* ground(float half = 3000.0f) { return box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }

  Car car(const std::string& setupName = "Common", engine::core::Vector3 at = {0, 0.02f, 0},
          engine::core::Quaternion rotation = {}) {
    Car c;
    c.root = engine::vehicle::buildVehicle(setup(setupName), "Car", at, rotation);
    c.input = c.root->addComponent<engine::vehicle::ScriptedCarController>();
    c.drivetrain = c.root->getComponent<engine::vehicle::Drivetrain>();
    c.dynamics = c.root->getComponent<engine::vehicle::CarDynamics>();
    c.body = c.root->getComponent<engine::physics::Rigidbody>();
    c.axles = c.root->getComponent<engine::vehicle::Axles>();
    return c;
  }
  // Lets a new car settle on its springs, standing on its brakes.
  void settle(Car& c, float seconds = 1.5f) {
    c.input->brakeValue = 1.0f;
    runFor(seconds);
    c.input->brakeValue = 0.0f;
  }
  // Runs frames until `done` holds or `limit` seconds have passed; the seconds it took.
  template <class Pred>
  float runUntil(Pred done, float limit) {
    float t = 0.0f;
    while (t < limit && !done()) {
      step(1);
      t += 1.0f / 60.0f;
    }
    return t;
  }
};

}  // namespace parking::testing
