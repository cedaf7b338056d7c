#pragma once
// A fresh run of the booted game for every test, on an empty in-memory preference store and a
// headless device.
#include <string>

#include "engine/core/screen.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "tests/support/game_fixture.h"

namespace parking::testing {

class DataFixture : public GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = borrowed(store_);
    options.device = borrowed(device_);
  }

  // A fresh run straight into mission 1 of this car and theme at this quality level, as the
  // loader opens it, two frames on (the scene's own set-up has run).
  void loadFirstMission(int car, int theme, int quality) {
    restart();
    game::data::IO::Settings::setQuality(quality);
    game::data::IO::State::setLoadCar(car);
    game::data::IO::State::setLoadTheme(theme);
    game::data::IO::State::setLoadMission(1);
    const std::string scene = game::data::IO::State::getLoadString();
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow(scene)) << scene;
    step(2);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

}  // namespace parking::testing
