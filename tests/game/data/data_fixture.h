#pragma once
// A fresh world, an empty in-memory preference store, a headless device and empty IO caches for
// every test: each test is a new run of the game.
#include "engine/core/screen.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class DataFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::platform::PreferenceStore::setCurrent(&store_);
    engine::platform::DeviceServices::setCurrent(&device_);
    engine::core::Screen::setSize(1280, 720);
    game::data::IO::resetCaches();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    game::data::IO::resetCaches();
    engine::platform::PreferenceStore::setCurrent(nullptr);
    engine::platform::DeviceServices::setCurrent(nullptr);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

}  // namespace parking::testing
