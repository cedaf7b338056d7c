#pragma once
// A fresh runtime: no key, button or touch held, no script, no input map.
#include "engine/input/input.h"
#include "tests/support/world_fixture.h"

namespace parking::testing {

class InputFixture : public WorldFixture {};

}  // namespace parking::testing
