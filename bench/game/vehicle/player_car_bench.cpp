// The cost of one headless frame of the player car: the bare vehicle model, and the same car
// with the touch controls, the car behaviour, the car sound, light glows and the chase camera.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_settings.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/scripted_car_controller.h"
#include "engine/vehicle/vehicle_builder.h"
#include "engine/vehicle/vehicle_setup_loader.h"
#include "game/data/io.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "game/world/qx_car_glow.h"

namespace {

using engine::core::GameObject;
using engine::core::World;

constexpr float kFrame = 1.0f / 60.0f;

struct Services {
  engine::platform::MemoryPreferenceStore store;
  engine::platform::HeadlessDeviceServices device;
  std::unique_ptr<engine::audio::AudioSystem> audio;
};

Services& services() {
  static Services s;
  return s;
}

GameObject* prepareWorld() {
  engine::core::Log::setTerminalQuiet(true);
  World::current().reset();
  Services& s = services();
  engine::platform::PreferenceStore::setCurrent(&s.store);
  engine::platform::DeviceServices::setCurrent(&s.device);
  game::data::IO::resetCaches();
  engine::core::Status layers =
      engine::physics::LayerSettings::load(std::string(PARKING_SOURCE_DIR) + "/content/Settings/layers.json");
  if (!layers) throw std::runtime_error(layers.error());
  engine::scene::Resources::reset();
  engine::scene::Resources::addContentRoot(std::string(PARKING_SOURCE_DIR) + "/content");
  engine::vehicle::VehicleSetupLoader::registerLoader();
  s.audio = std::make_unique<engine::audio::AudioSystem>();
  World::current().addSystem(s.audio.get());
  World::current().addSystem(&engine::render::Renderer::current());
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<engine::physics::BoxCollider>()->setSize({400, 1, 400});
  auto setup = engine::scene::Resources::load<engine::vehicle::VehicleSetup>("Vehicles/Common");
  return engine::vehicle::buildVehicle(setup, "Car", {0, 0.02f, 0}, {}, engine::vehicle::ControllerSelection::Mobile);
}

void addGlowLight(GameObject& car, const char* name, game::vehicle::CarBehavior::GlowList& glows) {
  GameObject* light = GameObject::create(name);
  light->transform().setParent(&car.transform(), false);
  light->addComponent<engine::render::MeshRenderer>();
  for (int i = 0; i < 2; ++i) {
    GameObject* sprite = GameObject::create("Glow");
    sprite->transform().setParent(&light->transform(), false);
    sprite->addComponent<engine::render::MeshRenderer>();
    auto* glow = sprite->addComponent<game::world::qxCarGlow>();
    glow->AutoDisabling.DisableType = game::world::qxCarGlow::AutoDisablingParam::DisablingType::Fade;
    glow->Intensity.changeType = game::world::qxCarGlow::IntensityParam::ChangeType::Fade;
    glow->Zoom.enable = true;
    glows.push_back(glow);
  }
}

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
  behavior->lightFx.brakeLights = &car.transform().find("BrakeLights")->gameObject();
  behavior->lightFx.reverseLights = &car.transform().find("ReverseLights")->gameObject();
  behavior->lightFx.headlights = &car.transform().find("Headlights")->gameObject();
  addSounds(car, *car.addComponent<game::vehicle::CarSoundController>());
  controls->hudVisibility(true, false);
}

void runFrames(benchmark::State& state) {
  for (int i = 0; i < 120; ++i) World::current().frame(kFrame);  // settled, every start has run
  for (auto _ : state) World::current().frame(kFrame);
  World::current().reset();
}

void BM_BareCarFrame(benchmark::State& state) {
  GameObject* car = prepareWorld();
  car->addComponent<engine::vehicle::ScriptedCarController>();
  car->getComponent<engine::vehicle::CarDynamics>()->controller = engine::vehicle::ControllerSelection::External;
  runFrames(state);
}
BENCHMARK(BM_BareCarFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayerCarFrame(benchmark::State& state) {
  addPlayerParts(*prepareWorld());
  runFrames(state);
}
BENCHMARK(BM_PlayerCarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
