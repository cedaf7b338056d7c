// Frames per second of the mission scene "Carpark_Common" in a 1280x720 window, as the game
// draws it: the 3D scene, the HUD and the touch controls, up to and including the buffer swap.
// Run under
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" game_mission_render_bench
// The "fps" counter is the figure to compare with the 60 frames a second the game needs;
// "swap_ms" is the part of a frame spent in the swap (where the software renderer finishes
// the frame's drawing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/world.h"
#include "engine/window/window.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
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

// Arguments: the mission number, whether the autopilot drives (otherwise the car waits at the
// start after the countdown and the opening shot), and the quality level (a direct run of a
// mission keeps the runtime's level 3; the game starts players at 1, or 0 on small devices).
void BM_MissionWindowFrame(benchmark::State& state) {
  auto runtime = startGame(true);
  engine::window::Window* window = runtime->window();
  if (!window) {
    state.SkipWithError(("cannot open a window: " + runtime->windowError()).c_str());
    return;
  }
  engine::render::QualitySettings::setLevel(static_cast<int>(state.range(2)));
  selectMission(static_cast<int>(state.range(0)));
  game::autopilot::AutopilotCarController::enabledForRun = state.range(1) != 0;
  if (!engine::scene::SceneManager::loadSceneNow(kScene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  // Past the countdown and the opening camera shot, at the game's own pace.
  for (int i = 0; i < 400; ++i) {
    window->pollEvents();
    World::current().frame(kFrame);
    window->swap();
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration swapping{};
  for (auto _ : state) {
    window->pollEvents();
    World::current().frame(kFrame);
    Clock::time_point before = Clock::now();
    window->swap();
    swapping += Clock::now() - before;
    if (game::mission::MissionOutcome::isFinal()) {
      state.SkipWithError("the mission ended during the measurement");
      break;
    }
  }
  const auto& stats = engine::render::Renderer::current().stats();
  auto iterations = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
  state.counters["swap_ms"] = std::chrono::duration<double, std::milli>(swapping).count() / iterations;
  state.counters["draws"] = stats.drawCalls;
  state.counters["visible"] = stats.visibleRenderers;
  state.counters["culled"] = stats.culledRenderers;
  state.counters["triangles"] = stats.triangles;
  state.counters["quads2D"] = stats.quads2D;
}
BENCHMARK(BM_MissionWindowFrame)
    ->Args({9, 0, 3})
    ->Args({9, 1, 3})
    ->Args({4, 1, 3})
    ->Args({4, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
