// The loop outside the missions as the game runs it headless: loading the menu scene (reading,
// building, the first frame), and a later launch from the start-up scene to the main menu with
// frames paced at 60 a second, as on a device, so that the loaders' background loads take the
// real time they take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <memory>
#include <thread>
#include <utility>

#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/desktop_java_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/boot.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<engine::runtime::Runtime> startGame(std::shared_ptr<engine::platform::PreferenceStore> store = {},
                                                    std::shared_ptr<engine::android::JavaBridge> bridge = {}) {
  engine::core::Log::setTerminalQuiet(true);
  engine::runtime::RuntimeOptions options;
  options.headless = true;
  options.contentRoots = game::contentRoots();
  options.preferences = std::move(store);
  options.bridge = std::move(bridge);
  auto runtime = std::make_unique<engine::runtime::Runtime>(std::move(options));
  game::boot(*runtime);
  return runtime;
}

// Loading it again in one run, as coming back from a mission does: the assets are cached.
void BM_LoadMenu(benchmark::State& state) {
  auto runtime = startGame();
  for (auto _ : state) {
    state.PauseTiming();
    runtime->world().unloadScene();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow("menu")) state.SkipWithError("the menu does not load");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_LoadMenu)->Unit(benchmark::kMillisecond);

// The first load of a run: every asset read from its file.
void BM_LoadMenuFirstInRun(benchmark::State& state) {
  std::unique_ptr<engine::runtime::Runtime> runtime;
  for (auto _ : state) {
    state.PauseTiming();
    runtime.reset();
    runtime = startGame();
    state.ResumeTiming();
    if (!engine::scene::SceneManager::loadSceneNow("menu")) state.SkipWithError("the menu does not load");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_LoadMenuFirstInRun)->Unit(benchmark::kMillisecond);

// A later launch (privacy agreed) from the start-up scene until the main menu takes taps. The
// design: the logo for its jingle and 0.5 s, the loader 1 s + the load + 1.5 s + the count to
// 100 %, the menu's first screen M + 0.5 s + 3.75 B. Counters: the seconds the game lived.
void BM_LaterLaunchToMainMenu(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    auto store = std::make_shared<engine::platform::MemoryPreferenceStore>();
    store->setInt("FirstStart", 1);
    // the consent service remembers the player's earlier answer, as the device's does
    engine::android::DesktopAdPluginOptions pluginOptions;
    pluginOptions.consent.hasConsented = true;
    pluginOptions.consent.hasAcceptedPersonalizedAds = true;
    engine::android::DesktopAdPlugin plugin;
    plugin.setOptions(pluginOptions);
    auto bridge = std::make_shared<engine::android::DesktopJavaBridge>();
    plugin.install(*bridge);
    auto runtime = startGame(store, bridge);
    game::data::IO::setPolicyConsented(true);
    if (!engine::scene::SceneManager::loadSceneNow("startup")) state.SkipWithError("no start-up scene");
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    int frames = 0;
    for (; frames < 60 * 30; ++frames) {
      runtime->frame(kFrame);
      if (engine::scene::SceneManager::activeSceneName() == "menu") {
        auto* cam = engine::core::GameObject::find("MenuCam");
        auto* menu = cam ? cam->getComponent<game::flow::MainMenuController>() : nullptr;
        if (menu && menu->mainMenu.active) break;
      }
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    seconds = frames * static_cast<double>(kFrame);
    if (frames >= 60 * 30) {
      const std::string error = "the main menu never came; in " + engine::scene::SceneManager::activeSceneName();
      state.SkipWithError(error.c_str());
    }
  }
  state.counters["game_seconds"] = seconds;
}
BENCHMARK(BM_LaterLaunchToMainMenu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
