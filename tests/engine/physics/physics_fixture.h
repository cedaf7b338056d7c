/*
 * Gives physics tests a world whose layers come from the game's settings file and whose objects
 * take one call to build. The layers are loaded while the runtime is prepared, and the helpers
 * then create objects that a test can move, step and inspect.
 */
#pragma once
// A world with fresh physics settings and the content's layer names, with helpers that build
// static boxes and loose bodies.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class PhysicsFixture : public WorldFixture {
 protected:
  void prepare(engine::runtime::Runtime&) override {
    engine::core::Status layers =
        engine::physics::LayerSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Settings/layers.json");
    // ASSERT_TRUE only returns from this function, after marking the test as failed with the load
    // error.
    ASSERT_TRUE(layers) << layers.error();
  }

  engine::physics::PhysicsWorld& physics() { return engine::physics::PhysicsWorld::current(); }

  // Without a Rigidbody the box is static until a test adds one.
  engine::core::GameObject* staticBox(const std::string& name, engine::core::Vector3 position,
                                      engine::core::Vector3 size, int layer = 0) {
    auto* go = engine::core::GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition(position);
    go->addComponent<engine::physics::BoxCollider>()->setSize(size);
    return go;
  }
  // The slab is 1 thick and centred at -0.5, so its top is at y = 0 and a ball of radius r rests
  // at y = r.
  engine::core::GameObject* ground(int layer = 0) { return staticBox("Ground", {0, -0.5f, 0}, {100, 1, 100}, layer); }

  engine::core::GameObject* ball(const std::string& name, engine::core::Vector3 position, float radius = 0.5f,
                                 float mass = 1.0f, int layer = 0) {
    auto* go = engine::core::GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition(position);
    go->addComponent<engine::physics::SphereCollider>()->setRadius(radius);
    go->addComponent<engine::physics::Rigidbody>()->mass = mass;
    return go;
  }
  // Runs 1/60 s frames until n more physics steps (0.02 s each) have been taken.
  void fixedSteps(int n) {
    // The small margin keeps rounding in the summed time from costing an extra step: for n = 10
    // the target is 0.1999 s ahead. A 1/60 s frame is shorter than a step, so some frames take
    // none; 60 steps need about 72 frames.
    double target = engine::core::Time::fixedTime() + 0.02 * n - 1e-4;
    while (engine::core::Time::fixedTime() < target) step(1);
  }
};

}  // namespace parking::testing
