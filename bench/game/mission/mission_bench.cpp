// The mission scenes as the game runs them headless: loading each car's car park (reading,
// building, the first frame), and one frame of a running mission in "Carpark_Common" with the
// autopilot at the wheel.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/vehicle/autopilot_car_controller.h"

namespace {

using engine::core::World;

using parking::bench::kFrame;
using parking::bench::selectMission;
using parking::bench::setUpGame;
using parking::bench::startWorld;
constexpr const char* kScene = parking::bench::kMissionScene;

// The argument is the car, 1-based as the selection stores it.
void BM_LoadCarpark(benchmark::State& state) {
  setUpGame();
  selectMission(1, static_cast<int>(state.range(0)));
  const std::string scene = game::data::IO::State::getLoadString();
  state.SetLabel(scene);
  for (auto _ : state) {
    state.PauseTiming();
    startWorld();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    World::current().frame(kFrame);
  }
  World::current().reset();
}
BENCHMARK(BM_LoadCarpark)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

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
