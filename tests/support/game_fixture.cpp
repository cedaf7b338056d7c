/*
 * Boots the game on each runtime the base fixture makes, restarts included.
 */
#include "tests/support/game_fixture.h"

#include "game/boot.h"

namespace parking::testing {

void GameFixture::prepare(engine::runtime::Runtime& runtime) { game::boot(runtime); }

}  // namespace parking::testing
