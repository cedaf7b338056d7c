// The cost of one headless frame of the player car: the bare vehicle model, and the same car
// with the touch controls, the car behaviour, the car sound, light glows and the chase camera.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resources.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/scripted_car_controller.h"
#include "engine/vehicle/vehicle_builder.h"
#include "game/boot.h"
#include "game/data/io.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "game/world/car_glow.h"

namespace {

using engine::core::GameObject;
using engine::core::World;

// Simulated step handed to every frame, about 16.7 ms. It is fixed, so an iteration advances the
// world by the same amount however long the frame really took.
constexpr float kFrame = 1.0f / 60.0f;

// A runtime on the source content with the game's per-run state bound to it, its physics
// layers, a ground and a car.
struct CarWorld {
  // Owns the run. The car below is a plain pointer that this struct does not own, so a benchmark
  // keeps its CarWorld in scope until the last frame has run.
  std::unique_ptr<engine::runtime::Runtime> runtime;
  GameObject* car = nullptr;
};

// Binds only the run state instead of booting the whole game, which is why the physics layers are
// loaded by hand here, before the first collider is made.
CarWorld prepareWorld() {
  engine::core::Log::setTerminalQuiet(true);
  engine::runtime::RuntimeOptions options;
  options.contentRoots = {std::filesystem::path(PARKING_SOURCE_DIR) / "content"};
  CarWorld w;
  w.runtime = std::make_unique<engine::runtime::Runtime>(std::move(options));
  game::bindRunState(*w.runtime);
  engine::core::Status layers =
      engine::physics::LayerSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Settings/layers.json");
  // Nothing in this file catches this, so a missing or unreadable layer file ends the program
  // instead of giving figures for a world without its layers.
  if (!layers) throw std::runtime_error(layers.error());
  GameObject* ground = GameObject::create("Ground");
  // The box is 1 high and centred at -0.5, so its top lies at height 0. The car is built at 0.02,
  // just above it, and settles during the warm-up.
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<engine::physics::BoxCollider>()->setSize({400, 1, 400});
  auto setup = engine::scene::Resources::load<engine::vehicle::VehicleSetup>("Vehicles/Common");
  w.car = engine::vehicle::buildVehicle(setup, "Car", {0, 0.02f, 0}, {}, engine::vehicle::ControllerSelection::Mobile);
  return w;
}

// Appends two glows to the caller's list per call, so the three calls in addPlayerParts make six.
// The light's name matters: addPlayerParts looks the object up by it afterwards.
void addGlowLight(GameObject& car, const char* name, game::vehicle::CarBehavior::GlowList& glows) {
  GameObject* light = GameObject::create(name);
  light->transform().setParent(&car.transform(), false);
  light->addComponent<engine::render::MeshRenderer>();
  for (int i = 0; i < 2; ++i) {
    GameObject* sprite = GameObject::create("Glow");
    sprite->transform().setParent(&light->transform(), false);
    sprite->addComponent<engine::render::MeshRenderer>();
    auto* glow = sprite->addComponent<game::world::CarGlow>();
    glow->AutoDisabling.DisableType = game::world::CarGlow::AutoDisablingParam::DisablingType::Fade;
    glow->Intensity.changeType = game::world::CarGlow::IntensityParam::ChangeType::Fade;
    glow->Zoom.enable = true;
    glows.push_back(glow);
  }
}

// All nine sounds share one clip of 8000 zero samples, but each gets its own speaker object and
// looping source, so the frame carries the cost of nine sources without audible output.
void addSounds(GameObject& car, game::vehicle::CarSoundController& sound) {
  auto clip = engine::audio::AudioClip::create("loop", std::vector<float>(8000, 0.0f), 1, 8000);
  for (auto* audio : {&sound.Throttle, &sound.Idle, &sound.Brake, &sound.BrakeSplitFx, &sound.Skid, &sound.CrashFast,
                      &sound.CrashSlow, &sound.Scrape, &sound.Wind}) {
    GameObject* speaker = GameObject::create("speaker");
    speaker->transform().setParent(&car.transform(), false);
    auto* source = speaker->addComponent<engine::audio::AudioSource>();
    source->loop = true;
    audio->source = source;
    audio->clip = clip;
    sound.allSources.push_back(source);
  }
}

// Expects a car fresh from prepareWorld, whose controller selection is still Mobile, matching the
// touch controls added here.
void addPlayerParts(GameObject& car) {
  auto* rigObject = GameObject::create("cam");
  rigObject->addComponent<engine::render::Camera>();
  auto* rig = rigObject->addComponent<game::vehicle::CameraController>();
  rig->camTarget = &car.transform();
  rig->NearValues.enable = true;
  auto* controls = car.addComponent<game::vehicle::MobileCarController>();
  controls->cam = rig;
  auto* behavior = car.addComponent<game::vehicle::CarBehavior>();
  GameObject* shadow = GameObject::create("Shadow");
  shadow->transform().setParent(&car.transform(), false);
  behavior->lightFx.shadow = shadow;
  addGlowLight(car, "BrakeLights", behavior->lightFx.brakeGlow);
  addGlowLight(car, "ReverseLights", behavior->lightFx.reverseGlow);
  addGlowLight(car, "Headlights", behavior->lightFx.headlightGlow);
  // The result of find is dereferenced unchecked, so these three lookups must come after the
  // addGlowLight calls and use exactly the same names.
  behavior->lightFx.brakeLights = &car.transform().find("BrakeLights")->gameObject();
  behavior->lightFx.reverseLights = &car.transform().find("ReverseLights")->gameObject();
  behavior->lightFx.headlights = &car.transform().find("Headlights")->gameObject();
  addSounds(car, *car.addComponent<game::vehicle::CarSoundController>());
  controls->hudVisibility(true, false);
}

void runFrames(benchmark::State& state) {
  // 120 frames of 1/60 s are two simulated seconds, run before the timed loop so that start-up
  // work stays out of the result.
  for (int i = 0; i < 120; ++i) World::current().frame(kFrame);  // settled, every start has run
  for (auto _ : state) World::current().frame(kFrame);
}

void BM_BareCarFrame(benchmark::State& state) {
  CarWorld w = prepareWorld();
  GameObject* car = w.car;
  car->addComponent<engine::vehicle::ScriptedCarController>();
  // prepareWorld built the car with the Mobile selection; this switches it to External to go with
  // the scripted controller just added.
  car->getComponent<engine::vehicle::CarDynamics>()->controller = engine::vehicle::ControllerSelection::External;
  runFrames(state);
}
BENCHMARK(BM_BareCarFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayerCarFrame(benchmark::State& state) {
  CarWorld w = prepareWorld();
  addPlayerParts(*w.car);
  runFrames(state);
}
BENCHMARK(BM_PlayerCarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
