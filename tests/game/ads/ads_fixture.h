#pragma once
// A fresh run of the booted game for the ad components: an in-memory preference store, a
// headless device with its own data folder, a recording Java bridge, a frozen ad clock and ad
// settings that name three scenes by build index.
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/android/java_bridge.h"
#include "engine/android/recording_java_bridge.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_clock.h"
#include "game/ads/ad_settings.h"
#include "tests/support/game_fixture.h"

namespace parking::testing {

class AdsFixture : public GameFixture {
 protected:
  // An arbitrary fixed moment, far from the clock's ends.
  static inline const game::ads::AdClock::TimePoint kEpoch =
      game::ads::AdClock::TimePoint(std::chrono::seconds(1'800'000'000));

  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("parking-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    device_.setDataFolder(folder_);
    adSettings_.sceneByBuildIndex = {{1, "build_1"}, {2, "build_2"}, {3, "build_3"}};
    GameFixture::SetUp();
  }
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = borrowed(store_);
    options.device = borrowed(device_);
    options.bridge = borrowed(bridge_);
  }
  // The tests read the frame's 2D list, which the renderer would draw and clear at the end of
  // the frame.
  void prepare(engine::runtime::Runtime& runtime) override {
    GameFixture::prepare(runtime);
    runtime.world().removeSystem(&runtime.renderer());
    game::ads::AdClock::set(kEpoch);
    game::ads::AdSettings::setCurrent(adSettings_);
    // Scenes that the settings above name by build index.
    for (const char* scene : {"build_1", "build_2", "build_3"}) {
      engine::scene::SceneManager::registerBuilder(scene, [] {});
    }
  }
  void TearDown() override {
    GameFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Starts a new run inside one test: the store, the device and the bridge stay.
  void freshWorld() { restart(); }
  // One frame with the draw list emptied first, as the render backend leaves it.
  void frame() {
    engine::render::DrawList2D::current().clear();
    step();
  }
  // A click of the mouse at a GUI point (pixels from the top left): down in one frame, up in
  // the next.
  void click(float x, float y) {
    engine::core::Vector2 at{x, static_cast<float>(engine::core::Screen::height()) - y};
    engine::input::Input::injectMouseButton(0, true, at);
    frame();
    engine::input::Input::injectMouseButton(0, false, at);
    frame();
  }
  // The names of the bridge's method calls so far ("InterstitialManager.loadAd", ...).
  std::vector<std::string> calls() const { return bridge_.callNames(); }
  int countCalls(const std::string& name) const {
    int n = 0;
    for (const auto& c : bridge_.callNames()) n += c == name ? 1 : 0;
    return n;
  }
  // The listener proxy handed to the last prepare of a manager.
  std::shared_ptr<engine::android::JavaProxy> lastProxy(const std::string& manager, size_t argIndex) const {
    auto call = bridge_.lastCall(manager, "prepare");
    return call && call->args.size() > argIndex ? call->args[argIndex].asProxy() : nullptr;
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
  engine::android::RecordingJavaBridge bridge_;
  std::filesystem::path folder_;
  game::ads::AdSettings adSettings_;
  engine::core::LogCapture log_;
};

}  // namespace parking::testing
