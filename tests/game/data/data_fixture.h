#pragma once
// A fresh run of the booted game for every test, on an empty in-memory preference store and a
// headless device.
#include "engine/core/screen.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"
#include "tests/support/game_fixture.h"

namespace parking::testing {

class DataFixture : public GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = borrowed(store_);
    options.device = borrowed(device_);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

}  // namespace parking::testing
