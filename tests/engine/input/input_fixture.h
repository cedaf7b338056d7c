#pragma once
// A fresh world with the input frame system installed and the input state cleared.
#include "engine/input/input.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class InputFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::input::Input::reset();
    engine::input::Input::install();
  }
  void TearDown() override {
    engine::input::Input::reset();
    WorldFixture::TearDown();
  }
};

}  // namespace parking::testing
