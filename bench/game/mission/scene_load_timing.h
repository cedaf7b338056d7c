#pragma once
// How long the selected mission's scene takes to load, for the scene-load benchmarks: the first
// load of a fresh run (every asset read from its file), or a load again in one run, as a restart
// does (the assets the scene names stay cached). Both end with the scene's first frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"

namespace parking::bench {

// `select` picks the mission (and settings) in each fresh run before the scene loads.
inline void timeFirstLoads(benchmark::State& state, const std::function<void()>& select) {
  std::unique_ptr<engine::runtime::Runtime> runtime;
  for (auto _ : state) {
    state.PauseTiming();
    runtime.reset();
    runtime = startGame();
    select();
    const std::string scene = game::data::IO::State::getLoadString();
    state.SetLabel(scene);
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    runtime->frame(kFrame);
  }
}

// The selected mission's scene loaded again and again in `runtime`.
inline void timeReloads(benchmark::State& state, engine::runtime::Runtime& runtime) {
  const std::string scene = game::data::IO::State::getLoadString();
  state.SetLabel(scene);
  for (auto _ : state) {
    state.PauseTiming();
    runtime.world().unloadScene();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow(scene)) state.SkipWithError("the scene does not load");
    runtime.frame(kFrame);
  }
}

}  // namespace parking::bench
