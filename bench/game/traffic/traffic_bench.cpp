// Traffic as the game runs it headless: one frame of the car park track with the most traffic
// ("Carpark_Common" M1: a car leaving its bay, a van crossing the aisle, the parked police car)
// while the autopilot drives and the traffic moves, and one step of one traffic driver.
#include <benchmark/benchmark.h>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/mission/mission_outcome.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_simple_controller.h"

namespace {

using engine::core::World;
using parking::bench::kFrame;

constexpr int kBusiestTrack = 1;
// Past the countdown: the van has left and the first car is backing out of its bay.
constexpr int kWarmUpFrames = 330;

void startTrack(bool autopilot) {
  parking::bench::selectMission(kBusiestTrack);
  game::autopilot::AutopilotCarController::enabledForRun = autopilot;
  engine::scene::SceneManager::loadSceneNow(parking::bench::kMissionScene);
}

void BM_TrafficMissionFrame(benchmark::State& state) {
  auto runtime = parking::bench::startGame();
  startTrack(true);
  for (int i = 0; i < kWarmUpFrames; ++i) World::current().frame(kFrame);
  for (auto _ : state) {
    World::current().frame(kFrame);
    if (game::mission::MissionOutcome::isFinal()) {
      state.SkipWithError("the mission ended during the measurement");
      break;
    }
  }
}
BENCHMARK(BM_TrafficMissionFrame)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);

// The van's driver on its way to the corner: steering, speed law and arrival check.
void BM_TrafficDriverStep(benchmark::State& state) {
  auto runtime = parking::bench::startGame();
  startTrack(false);
  World::current().frame(kFrame);  // the level run activates the track
  auto* car = engine::core::GameObject::find("Tracks/M1/Traffic_2/Npc/Car");
  auto* driver = car ? car->getComponent<game::traffic::NpcSimpleController>() : nullptr;
  if (!driver) {
    state.SkipWithError("no traffic car");
    return;
  }
  using Task = game::traffic::NpcSimpleController::TaskCollection;
  for (int i = 0; i < kWarmUpFrames && !(driver->task == Task::DriveFwd && driver->currentKmh > 2.0f); ++i) {
    World::current().frame(kFrame);
  }
  if (driver->task != Task::DriveFwd || driver->currentKmh <= 2.0f) {
    state.SkipWithError("the van does not drive");
    return;
  }
  for (auto _ : state) driver->update();
}
BENCHMARK(BM_TrafficDriverStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
