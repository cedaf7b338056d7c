// Frames per second of a mission-sized scene at 1280x720. Run under
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" render_frame_bench
// The "fps" counter is the figure to compare with the 60 frames a second the game needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench/engine/render/bench_scene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/window/window.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace {

using engine::core::World;
using engine::render::Renderer;

// A runtime (1280 x 720, in a window or headless) holding the scene.
std::unique_ptr<engine::runtime::Runtime> setUpScene(bool windowed) {
  engine::core::Log::setTerminalQuiet(true);
  engine::runtime::RuntimeOptions options;
  options.headless = !windowed;
  options.window.vsync = false;
  auto runtime = std::make_unique<engine::runtime::Runtime>(std::move(options));
  World::current().beginBuild();
  parking::bench::buildMissionSizedScene();
  World::current().endBuild();
  return runtime;
}

void BM_WindowFrame(benchmark::State& state) {
  auto runtime = setUpScene(true);
  engine::window::Window* window = runtime->window();
  if (!window) {
    state.SkipWithError(("cannot open a window: " + runtime->windowError()).c_str());
    return;
  }
  engine::render::QualitySettings::setLevel(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) World::current().frame(1.0f / 60.0f);
  for (auto _ : state) {
    window->pollEvents();
    World::current().frame(1.0f / 60.0f);
    window->swap();
  }
  const auto& stats = Renderer::current().stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["visible"] = stats.visibleRenderers;
  state.counters["culled"] = stats.culledRenderers;
  state.counters["triangles"] = stats.triangles;
}
// The argument is the quality level (the game starts at 1, or 0 on small devices).
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// What the renderer costs the CPU before any drawing: culling, sorting and batching.
void BM_QueueBuild(benchmark::State& state) {
  auto runtime = setUpScene(false);
  World::current().frame(1.0f / 60.0f);
  engine::render::RenderQueue queue;
  const engine::render::Camera& camera = *engine::render::Camera::main();
  for (auto _ : state) {
    queue.build(camera);
    benchmark::DoNotOptimize(queue.opaque().data());
  }
  state.counters["batches"] = static_cast<double>(queue.opaque().size() + queue.transparent().size());
}
BENCHMARK(BM_QueueBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
