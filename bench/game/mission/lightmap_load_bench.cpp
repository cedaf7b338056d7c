// Loading a mission scene at a quality level with and without its baked lightmap (levels 2 and 3
// read the atlas and switch the floors' materials; 0 and 1 do not), first in a run (every asset
// read from its file) and again (as a restart does).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"

namespace {

using parking::bench::kFrame;
using parking::bench::selectMission;
using parking::bench::startGame;

// Argument 0: the location (0 Carpark_Common, 1 Channel_A); argument 1: the quality level.
void selectScene(const benchmark::State& state) {
  selectMission(1, 1, static_cast<int>(state.range(0)));
  game::data::IO::Settings::setQuality(static_cast<int>(state.range(1)));
}

void BM_LoadSceneFirstInRunAtQuality(benchmark::State& state) {
  std::unique_ptr<engine::runtime::Runtime> runtime;
  for (auto _ : state) {
    state.PauseTiming();
    runtime.reset();
    runtime = startGame();
    selectScene(state);
    const std::string scene = game::data::IO::State::getLoadString();
    state.SetLabel(scene);
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_LoadSceneFirstInRunAtQuality)->ArgsProduct({{0, 1}, {1, 3}})->Unit(benchmark::kMillisecond);

void BM_ReloadSceneAtQuality(benchmark::State& state) {
  auto runtime = startGame();
  selectScene(state);
  const std::string scene = game::data::IO::State::getLoadString();
  state.SetLabel(scene);
  for (auto _ : state) {
    state.PauseTiming();
    runtime->world().unloadScene();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_ReloadSceneAtQuality)->ArgsProduct({{0, 1}, {1, 3}})->Unit(benchmark::kMillisecond);

}  // namespace
