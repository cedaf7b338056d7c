// Frame rate of every mission scene of the build in a 1280x720 window, as the game draws it: the
// 3D scene, the HUD and the touch controls, up to and including the buffer swap. The autopilot
// drives a mission's reference route (its tightest corners included) while the camera rig
// takes the chase, bonnet and top views in turn; every view reports its median frame rate and
// the rate at the 5th percentile (the slow frames). Two floors of the software renderer are
// measured in the same run: a frame that is only cleared, and one full-screen textured quad.
// Run under
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1920x1080x24" game_mission_render_bench
// Targets at the default quality level (1): 90 fps median and 60 at the 5th percentile in every
// view, and the median frame within twice the textured quad's. After the views, a short run of
// the chase view times each part of the frame on its own: the clears, the 3D scene, its stretch
// to the window's size and the screen's 2D list (chase_*_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/game/mission/mission_bench_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/window.h"
#include "game/data/io.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/mission/mission_outcome.h"
#include "game/vehicle/camera_controller.h"

namespace {

using engine::core::World;
using game::vehicle::CameraController;
using Clock = std::chrono::steady_clock;

using parking::bench::kFrame;
using parking::bench::startGame;

constexpr int kWarmUpFrames = 420;    // past the countdown and the opening camera shot
constexpr int kFramesPerView = 240;

// The benchmark's run of the game, in a window of its own.
std::unique_ptr<engine::runtime::Runtime>& windowedGame() {
  static std::unique_ptr<engine::runtime::Runtime> runtime;
  return runtime;
}

engine::window::Window* window() { return windowedGame()->window(); }

// A fresh run of the game in a window, as the executable makes it.
bool openGame(benchmark::State& state) {
  windowedGame().reset();
  windowedGame() = startGame(true);
  if (!window()) state.SkipWithError(("cannot open a window: " + windowedGame()->windowError()).c_str());
  return window() != nullptr;
}

// CPU time of the whole process (the game thread and the software renderer's threads), in ms:
// on a busy machine the work a frame costs shows better in it than in the wall time.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameCost {
  double wallMs = 0.0, cpuMs = 0.0;
};

FrameCost frameCost() {
  Clock::time_point start = Clock::now();
  double cpu = processCpuMs();
  window()->pollEvents();
  World::current().frame(kFrame);
  window()->swap();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), processCpuMs() - cpu};
}

double frameMs() { return frameCost().wallMs; }

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(at), values.end());
  return values[at];
}

// Frame rates from frame times: the median, and the rate that 95 % of the frames reach; and the
// median CPU time of a frame over all threads.
void report(benchmark::State& state, const std::string& prefix, const std::vector<FrameCost>& frames) {
  // A mission that ends early leaves its last views without frames.
  if (frames.empty()) return;
  std::vector<double> wall, cpu;
  for (const FrameCost& f : frames) {
    wall.push_back(f.wallMs);
    cpu.push_back(f.cpuMs);
  }
  state.counters[prefix + "fps"] = 1000.0 / percentile(wall, 0.5);
  state.counters[prefix + "p5_fps"] = 1000.0 / percentile(wall, 0.95);
  state.counters[prefix + "cpu_ms"] = percentile(cpu, 0.5);
}

// The camera-facing quad over the whole view, at full resolution.
void BM_FloorTexturedQuad(benchmark::State& state) {
  if (!openGame(state)) return;
  engine::render::QualitySettings::setLevel(3);
  World& world = World::current();
  world.beginBuild();
  engine::core::GameObject* cam = engine::core::GameObject::create("camera");
  auto* camera = cam->addComponent<engine::render::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 1.0f;
  engine::core::GameObject* quad = engine::core::GameObject::create("quad");
  quad->transform().setPosition({0.0f, 0.0f, 2.0f});
  quad->addComponent<engine::render::MeshFilter>()->mesh = engine::render::MeshBuilder::quad(4.0f, 4.0f);
  auto material = std::make_shared<engine::render::Material>(engine::render::ShaderKind::UnlitTextured);
  std::vector<uint8_t> px(256 * 256 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  material->setMainTexture(std::make_shared<engine::render::Texture>(256, 256, std::move(px)));
  quad->addComponent<engine::render::MeshRenderer>()->materials = {material};
  world.endBuild();
  std::vector<FrameCost> ms;
  for (int i = 0; i < 30; ++i) frameMs();
  for (auto _ : state) ms.push_back(frameCost());
  report(state, "", ms);
  state.counters["draws"] = engine::render::Renderer::current().stats().drawCalls;
}
BENCHMARK(BM_FloorTexturedQuad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// A frame with nothing in it: the clear and the swap.
void BM_FloorClear(benchmark::State& state) {
  if (!openGame(state)) return;
  std::vector<FrameCost> ms;
  for (int i = 0; i < 30; ++i) frameMs();
  for (auto _ : state) ms.push_back(frameCost());
  report(state, "", ms);
}
BENCHMARK(BM_FloorClear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

struct Flight {
  std::string scene;
  int car = 1, theme = 0, mission = 1;
};

// Arguments: the flight's index and the quality level.
void BM_MissionViews(benchmark::State& state, Flight flight) {
  if (!openGame(state)) return;
  engine::render::QualitySettings::setLevel(static_cast<int>(state.range(0)));
  using game::data::IO;
  IO::State::setLoadCar(flight.car);
  IO::State::setLoadTheme(flight.theme);
  IO::State::setLoadMission(flight.mission);
  IO::Settings::setDifficulty(1);
  // The scene sets itself up by the player's setting, as the loader makes it the runtime's level.
  IO::Settings::setQuality(static_cast<int>(state.range(0)));
  game::autopilot::AutopilotCarController::enabledForRun = true;
  if (!engine::scene::SceneManager::loadSceneNow(flight.scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) frameMs();
  CameraController* rig = World::current().findObjectOfType<CameraController>();
  if (!rig) {
    state.SkipWithError("the scene has no camera rig");
    return;
  }
  const CameraController::ViewModes views[] = {CameraController::ViewModes::Far, CameraController::ViewModes::Near,
                                               CameraController::ViewModes::Top};
  const char* names[] = {"chase_", "bonnet_", "top_"};
  std::vector<FrameCost> all, perView[3];
  for (auto _ : state) {
    // One pass of the three views, a few seconds each, while the car drives on.
    for (int v = 0; v < 3 && !game::mission::MissionOutcome::isFinal(); ++v) {
      rig->ViewMode = views[v];
      for (int i = 0; i < 10; ++i) frameMs();
      for (int i = 0; i < kFramesPerView && !game::mission::MissionOutcome::isFinal(); ++i) {
        FrameCost cost = frameCost();
        perView[v].push_back(cost);
        all.push_back(cost);
      }
    }
  }
  // Then where a chase frame goes: each part timed on its own (the timing waits for the
  // renderer after each part, so these frames are slower than the ones above).
  engine::render::Renderer& renderer = engine::render::Renderer::current();
  rig->ViewMode = CameraController::ViewModes::Far;
  renderer.setPhaseTiming(true);
  std::vector<double> phases[4];
  for (int i = 0; i < kFramesPerView / 2 && !game::mission::MissionOutcome::isFinal(); ++i) {
    frameMs();
    const auto& s = renderer.stats();
    const float parts[4] = {s.clearMs, s.sceneMs, s.upscaleMs, s.overlayMs};
    for (int p = 0; p < 4; ++p) phases[p].push_back(parts[p]);
  }
  renderer.setPhaseTiming(false);
  const char* phaseNames[] = {"chase_clear_ms", "chase_scene_ms", "chase_upscale_ms", "chase_overlay_ms"};
  for (int p = 0; p < 4; ++p) {
    if (!phases[p].empty()) state.counters[phaseNames[p]] = percentile(phases[p], 0.5);
  }
  for (int v = 0; v < 3; ++v) report(state, names[v], perView[v]);
  report(state, "", all);
  const auto& stats = engine::render::Renderer::current().stats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["frames"] = static_cast<double>(all.size());
  game::autopilot::AutopilotCarController::enabledForRun = false;
  windowedGame().reset();
}

// What the game's renderer does on the CPU before any drawing, for the mission scene's chase
// camera: culling, storey occlusion, sorting and batching.
void BM_MissionQueueBuild(benchmark::State& state, Flight flight) {
  auto runtime = startGame();
  using game::data::IO;
  IO::State::setLoadCar(flight.car);
  IO::State::setLoadTheme(flight.theme);
  IO::State::setLoadMission(flight.mission);
  game::autopilot::AutopilotCarController::enabledForRun = true;
  if (!engine::scene::SceneManager::loadSceneNow(flight.scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  for (int i = 0; i < kWarmUpFrames + 120; ++i) World::current().frame(kFrame);
  const engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) {
    state.SkipWithError("the scene has no main camera");
    return;
  }
  engine::render::RenderQueue queue;
  for (auto _ : state) {
    queue.build(*camera);
    benchmark::DoNotOptimize(queue.opaque().data());
  }
  state.counters["batches"] = static_cast<double>(queue.opaque().size() + queue.transparent().size());
  state.counters["culled"] = queue.culledRenderers();
}

// Every mission scene the build has, each flown along a few of its missions' routes (a car
// park's scene serves all its missions; the routes differ in corners and storeys).
std::vector<Flight> flights() {
  auto runtime = startGame();
  using game::data::IO;
  std::vector<Flight> out;
  std::set<std::string> seen;
  for (int car = 1; car <= static_cast<int>(IO::Car.size()); ++car) {
    for (int theme = 0; theme < static_cast<int>(IO::Car[static_cast<size_t>(car - 1)].Theme.size()); ++theme) {
      int missions = static_cast<int>(IO::Car[static_cast<size_t>(car - 1)].Theme[static_cast<size_t>(theme)].Mission.size());
      for (int mission = 1; mission <= missions; ++mission) {
        IO::State::setLoadCar(car);
        IO::State::setLoadTheme(theme);
        IO::State::setLoadMission(mission);
        std::string scene = IO::State::getLoadString();
        if (!engine::scene::SceneManager::exists(scene)) continue;
        bool listed = mission == 1 || mission == 4 || mission == 9 || mission == 18;
        if (seen.insert(scene).second || listed) out.push_back({scene, car, theme, mission});
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Flight& f : flights()) {
    // The canal district's scenes serve every car: the car tells their flights apart.
    std::string name = f.scene + "/car:" + std::to_string(f.car) + "/mission:" + std::to_string(f.mission);
    benchmark::RegisterBenchmark(("BM_MissionViews/" + name).c_str(), BM_MissionViews, f)
        ->ArgName("quality")
        ->DenseRange(0, 3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark(("BM_MissionQueueBuild/" + name).c_str(), BM_MissionQueueBuild, f)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  windowedGame().reset();
  return 0;
}
