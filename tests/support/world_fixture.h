#pragma once
// A fixture that gives each test a fresh runtime, made headless as the game makes it, and steps
// its world frame by frame. The runtime goes in TearDown and takes every service's state with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "tests/support/test_runtime.h"

namespace parking::testing {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adjusts the runtime's options before it is made (services, screen size, content roots).
  virtual void configure(engine::runtime::RuntimeOptions&) {}
  // Sets a runtime up once it is made (what the game's boot would do, for instance).
  virtual void prepare(engine::runtime::Runtime&) {}
  // Destroys the runtime and makes a fresh one, as SetUp does.
  void restart();

  engine::runtime::Runtime& runtime() { return *runtime_; }
  engine::core::World& world() { return runtime_->world(); }
  // Runs `frames` frames of `dt` seconds each (1/60 s by default).
  void step(int frames = 1, float dt = 1.0f / 60.0f);
  // Runs frames until `seconds` of unscaled time have passed.
  void runFor(float seconds, float dt = 1.0f / 60.0f);

 private:
  void makeRuntime();

  std::unique_ptr<engine::runtime::Runtime> runtime_;
};

}  // namespace parking::testing
