// The mission scenes as the game runs them headless: loading each car's car park and each scene
// of the canal district (reading, building, the first frame), and one frame of a running mission
// in "Carpark_Common" and in the canal district with the autopilot at the wheel.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game/mission/mission_bench_setup.h"
#include "bench/game/mission/scene_load_timing.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/autopilot/autopilot_car_controller.h"

namespace {

using engine::core::World;

using parking::bench::kFrame;
using parking::bench::selectMission;
using parking::bench::startGame;
constexpr const char* kScene = parking::bench::kMissionScene;

// Loading it again in one run, as a restart does: the assets the scene names are cached. The
// argument is the car, 1-based as the selection stores it.
void BM_LoadCarpark(benchmark::State& state) {
  auto runtime = startGame();
  selectMission(1, static_cast<int>(state.range(0)));
  parking::bench::timeReloads(state, *runtime);
}
BENCHMARK(BM_LoadCarpark)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The first load of a run: every asset read from its file.
void BM_LoadCarparkCommonFirstInRun(benchmark::State& state) {
  parking::bench::timeFirstLoads(state, [] { selectMission(1); });
}
BENCHMARK(BM_LoadCarparkCommonFirstInRun)->Unit(benchmark::kMillisecond);

// A frame on the way through the track: past the countdown and the opening shot, car moving.
void BM_RunningMissionFrame(benchmark::State& state) {
  auto runtime = startGame();
  selectMission(static_cast<int>(state.range(0)));
  game::autopilot::AutopilotCarController::enabledForRun = true;
  if (!engine::scene::SceneManager::loadSceneNow(kScene)) state.SkipWithError("the scene does not load");
  for (int i = 0; i < 600; ++i) World::current().frame(kFrame);
  for (auto _ : state) {
    World::current().frame(kFrame);
    if (game::mission::MissionOutcome::isFinal()) {
      state.SkipWithError("the mission ended during the measurement");
      break;
    }
  }
}
BENCHMARK(BM_RunningMissionFrame)->Arg(9)->Arg(12)->Arg(18)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The canal district's scenes loaded again in one run; the argument is the scene's first "Channel"
// mission (1: Channel_A, 3: Channel_B, 5: Channel_C).
void BM_LoadChannel(benchmark::State& state) {
  auto runtime = startGame();
  selectMission(static_cast<int>(state.range(0)), 1, 1);
  parking::bench::timeReloads(state, *runtime);
}
BENCHMARK(BM_LoadChannel)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// A frame in the district on the way through the alleys (Channel_C, the city car's first track),
// past the countdown, the car moving among the lamps.
void BM_RunningChannelFrame(benchmark::State& state) {
  auto runtime = startGame();
  selectMission(5, 1, 1);
  game::autopilot::AutopilotCarController::enabledForRun = true;
  if (!engine::scene::SceneManager::loadSceneNow(game::data::IO::State::getLoadString())) {
    state.SkipWithError("the scene does not load");
  }
  for (int i = 0; i < 900; ++i) World::current().frame(kFrame);
  for (auto _ : state) {
    World::current().frame(kFrame);
    if (game::mission::MissionOutcome::isFinal()) {
      state.SkipWithError("the mission ended during the measurement");
      break;
    }
  }
}
BENCHMARK(BM_RunningChannelFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
