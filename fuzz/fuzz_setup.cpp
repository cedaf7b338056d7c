#include "fuzz/fuzz_setup.h"

#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "game/boot.h"

namespace parking::fuzz {

void setUpGameOnce() {
  // One runtime for the whole fuzzing process, booted as the game boots; it lives until exit.
  static engine::runtime::Runtime* runtime = [] {
    engine::runtime::RuntimeOptions options;
    options.contentRoots = game::contentRoots();
    auto* made = new engine::runtime::Runtime(std::move(options));
    game::boot(*made);
    return made;
  }();
  (void)runtime;
}

void clearWorld() {
  engine::core::World& world = engine::core::World::current();
  world.frame(1.0f / 60.0f);
  world.unloadScene();
}

}  // namespace parking::fuzz
