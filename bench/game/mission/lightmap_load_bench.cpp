// Loading a mission scene at a quality level with and without its baked lightmap (levels 2 and 3
// read the atlas and switch the floors' materials; 0 and 1 do not), first in a run (every asset
// read from its file) and again (as a restart does).
#include <benchmark/benchmark.h>

#include "bench/game/mission/mission_bench_setup.h"
#include "bench/game/mission/scene_load_timing.h"
#include "game/data/io.h"

namespace {

using parking::bench::selectMission;
using parking::bench::startGame;

// Argument 0: the location (0 Carpark_Common, 1 Channel_A); argument 1: the quality level.
void selectScene(const benchmark::State& state) {
  selectMission(1, 1, static_cast<int>(state.range(0)));
  game::data::IO::Settings::setQuality(static_cast<int>(state.range(1)));
}

void BM_LoadSceneFirstInRunAtQuality(benchmark::State& state) {
  parking::bench::timeFirstLoads(state, [&] { selectScene(state); });
}
BENCHMARK(BM_LoadSceneFirstInRunAtQuality)->ArgsProduct({{0, 1}, {1, 3}})->Unit(benchmark::kMillisecond);

void BM_ReloadSceneAtQuality(benchmark::State& state) {
  auto runtime = startGame();
  selectScene(state);
  parking::bench::timeReloads(state, *runtime);
}
BENCHMARK(BM_ReloadSceneAtQuality)->ArgsProduct({{0, 1}, {1, 3}})->Unit(benchmark::kMillisecond);

}  // namespace
