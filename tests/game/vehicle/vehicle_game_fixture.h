#pragma once
// A fresh run of the game for the player-car suites: an empty preference store, a 1920 x 1080
// screen (size multiplier 2.15), the content's layers and car setups, input, the GUI layer and a
// null audio system, with helpers for a car, a ground, screen buttons and touches.
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/vehicle_builder.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "game/data/io.h"
#include "game/boot.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class VehicleGameFixture : public WorldFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.width = 1920;
    options.height = 1080;
    options.preferences = borrowed(store_);
    options.device = borrowed(device_);
  }
  // The wheel tests read the frame's 2D list, which the renderer would clear.
  void prepare(engine::runtime::Runtime& runtime) override {
    game::bindRunState(runtime);
    runtime.world().removeSystem(&runtime.renderer());
    engine::core::Status layers =
        engine::physics::LayerSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Settings/layers.json");
    ASSERT_TRUE(layers) << layers.error();
  }

  // A new run between the cases of one test; the store stays.
  void restartWorld() { restart(); }

  // A test car named "Car" on the ground (or in the air without one), driven by whichever
  // controller the test adds.
  engine::core::GameObject* makeCar(engine::core::Vector3 at = {0.0f, 0.02f, 0.0f},
                                    engine::vehicle::ControllerSelection selection =
                                        engine::vehicle::ControllerSelection::Mobile) {
    auto setup = engine::scene::Resources::load<engine::vehicle::VehicleSetup>("Vehicles/Common");
    return engine::vehicle::buildVehicle(setup, "Car", at, {}, selection);
  }

  engine::core::GameObject* box(const std::string& name, engine::core::Vector3 at, engine::core::Vector3 size) {
    auto* go = engine::core::GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<engine::physics::BoxCollider>()->setSize(size);
    return go;
  }
  // Flat ground whose top is at y = 0.
  engine::core::GameObject* ground(float half = 200.0f) { return box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }

  // A square screen texture of `side` pixels centred on the pixel `centre` (from the bottom left).
  engine::gui::ScreenTexture* screenButton(const std::string& name, engine::core::Vector2 centre, float side = 100.0f) {
    auto* go = engine::core::GameObject::create(name);
    float w = static_cast<float>(engine::core::Screen::width());
    float h = static_cast<float>(engine::core::Screen::height());
    go->transform().setPosition({centre.x / w, centre.y / h, 1.0f});
    go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    auto* texture = go->addComponent<engine::gui::ScreenTexture>();
    texture->pixelInset = engine::core::Rect(-side / 2, -side / 2, side, side);
    return texture;
  }

  // Touches take effect in the next frame.
  void touch(int finger, engine::core::Vector2 at, engine::input::TouchPhase phase) {
    engine::input::Input::injectTouch(finger, at, phase);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

}  // namespace parking::testing
