#pragma once
// A fresh run for the ad components: an empty world with input and the GUI layer, an in-memory
// preference store, a headless device with its own data folder, a recording Java bridge, a
// frozen ad clock and empty bridge state.
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/android/java_bridge.h"
#include "engine/android/recording_java_bridge.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/draw_list_2d.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/ad_clock.h"
#include "game/ads/ad_settings.h"
#include "game/ads/banner_manager.h"
#include "game/ads/interstitial_manager.h"
#include "game/data/io.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class AdsFixture : public WorldFixture {
 protected:
  // An arbitrary fixed moment, far from the clock's ends.
  static inline const game::ads::AdClock::TimePoint kEpoch =
      game::ads::AdClock::TimePoint(std::chrono::seconds(1'800'000'000));

  void SetUp() override {
    WorldFixture::SetUp();
    engine::platform::PreferenceStore::setCurrent(&store_);
    folder_ = std::filesystem::temp_directory_path() /
              ("parking-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    device_.setDataFolder(folder_);
    engine::platform::DeviceServices::setCurrent(&device_);
    engine::android::JavaBridge::setCurrent(&bridge_);
    engine::core::Screen::setSize(1280, 720);
    game::data::IO::resetCaches();
    game::ads::BannerManager::resetState();
    game::ads::InterstitialManager::resetState();
    game::ads::AdClock::set(kEpoch);
    game::ads::AdSettings settings;
    settings.sceneByBuildIndex = {{1, "build_1"}, {2, "build_2"}, {3, "build_3"}};
    game::ads::AdSettings::setCurrent(settings);
    for (const char* scene : {"build_1", "build_2", "build_3"}) {
      engine::scene::SceneManager::registerBuilder(scene, [] {});
    }
    engine::input::Input::reset();
    engine::input::Input::install();
    engine::gui::GuiLayer::install();
    engine::gui::Gui::reset();
  }

  void TearDown() override {
    WorldFixture::TearDown();
    engine::scene::SceneManager::reset();
    engine::input::Input::reset();
    engine::gui::Gui::reset();
    engine::render::DrawList2D::current().clear();
    engine::android::JavaBridge::setCurrent(nullptr);
    engine::platform::DeviceServices::setCurrent(nullptr);
    engine::platform::PreferenceStore::setCurrent(nullptr);
    game::ads::AdClock::useSystemClock();
    game::ads::AdSettings::reset();
    game::ads::BannerManager::resetState();
    game::ads::InterstitialManager::resetState();
    game::data::IO::resetCaches();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Starts over with an empty world (the input and GUI systems put back) inside one test.
  void freshWorld() {
    world().reset();
    engine::input::Input::reset();
    engine::input::Input::install();
    engine::gui::GuiLayer::install();
    engine::gui::Gui::reset();
  }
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
  engine::core::LogCapture log_;
};

}  // namespace parking::testing
