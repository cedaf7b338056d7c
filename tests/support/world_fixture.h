#pragma once
// A fixture that gives each test an empty world with fresh clocks and steps it frame by frame.
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace parking::testing {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::core::World& world() { return engine::core::World::current(); }
  // Runs `frames` frames of `dt` seconds each (1/60 s by default).
  void step(int frames = 1, float dt = 1.0f / 60.0f);
  // Runs frames until `seconds` of unscaled time have passed.
  void runFor(float seconds, float dt = 1.0f / 60.0f);
};

}  // namespace parking::testing
