#include "tests/support/game_fixture.h"

#include "game/boot.h"

namespace parking::testing {

void GameFixture::SetUp() {
  WorldFixture::SetUp();
  game::boot(runtime());
}

}  // namespace parking::testing
