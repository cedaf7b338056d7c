#pragma once
// A fresh runtime booted as the game boots it: every type registered, the content's physics
// layers and input map loaded, the game's per-run state fresh.
#include "tests/support/world_fixture.h"

namespace parking::testing {

class GameFixture : public WorldFixture {
 protected:
  void prepare(engine::runtime::Runtime& runtime) override;
};

}  // namespace parking::testing
