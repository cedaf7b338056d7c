// The mission scene "Carpark_Common" as the game runs it headless: loading it (reading, building,
// the first frame), and one frame of a running mission with the autopilot at the wheel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/registry.h"
#include "game/vehicle/autopilot_car_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::core::World;
using game::data::IO;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "Carpark_Common";

struct Services {
  engine::platform::MemoryPreferenceStore store;
  engine::platform::HeadlessDeviceServices device;
  std::unique_ptr<engine::audio::AudioSystem> audio;
};

Services& services() {
  static Services s;
  return s;
}

// The game's runtime as the headless executable sets it up, once.
void setUpGame() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::core::Log::setTerminalQuiet(true);
  Services& s = services();
  engine::platform::PreferenceStore::setCurrent(&s.store);
  engine::platform::DeviceServices::setCurrent(&s.device);
  engine::scene::Resources::addContentRoot(fs::path(PARKING_SOURCE_DIR) / "content");
  engine::scene::Resources::addContentRoot(PARKING_GENERATED_CONTENT_DIR);
  game::registerAllTypes();
  engine::physics::LayerSettings::loadFromContent();
  engine::input::Input::loadInputMapFromContent();
}

void startWorld() {
  World& world = World::current();
  world.reset();
  IO::resetCaches();
  engine::input::Input::install();
  world.addSystem(&engine::physics::PhysicsWorld::current());
  world.addSystem(&engine::render::Renderer::current());
  engine::gui::GuiLayer::install();
  Services& s = services();
  s.audio = std::make_unique<engine::audio::AudioSystem>();
  world.addSystem(s.audio.get());
}

void selectMission(int mission) {
  IO::State::setLoadCar(1);
  IO::State::setLoadTheme(0);
  IO::State::setLoadMission(mission);
  IO::Settings::setDifficulty(1);
}

void BM_LoadCarparkCommon(benchmark::State& state) {
  setUpGame();
  selectMission(1);
  for (auto _ : state) {
    state.PauseTiming();
    startWorld();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(kScene)) state.SkipWithError("the scene does not load");
    World::current().frame(kFrame);
  }
  World::current().reset();
}
BENCHMARK(BM_LoadCarparkCommon)->Unit(benchmark::kMillisecond);

// A frame on the way through the track: past the countdown and the opening shot, car moving.
void BM_RunningMissionFrame(benchmark::State& state) {
  setUpGame();
  startWorld();
  selectMission(static_cast<int>(state.range(0)));
  game::mission::MissionOutcome::reset();
  game::vehicle::AutopilotCarController::enabledForRun = true;
  if (!engine::scene::SceneManager::loadSceneNow(kScene)) state.SkipWithError("the scene does not load");
  for (int i = 0; i < 600; ++i) World::current().frame(kFrame);
  for (auto _ : state) {
    World::current().frame(kFrame);
    if (game::mission::MissionOutcome::isFinal()) {
      state.SkipWithError("the mission ended during the measurement");
      break;
    }
  }
  game::vehicle::AutopilotCarController::enabledForRun = false;
  World::current().reset();
}
BENCHMARK(BM_RunningMissionFrame)->Arg(9)->Arg(12)->Arg(18)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
