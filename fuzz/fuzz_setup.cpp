#include "fuzz/fuzz_setup.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/registry.h"

namespace parking::fuzz {

void setUpGameOnce() {
  static const bool ready = [] {
    engine::scene::Resources::addContentRoot(std::filesystem::path(PARKING_SOURCE_DIR) / "content");
    engine::scene::Resources::addContentRoot(PARKING_GENERATED_CONTENT_DIR);
    game::registerAllTypes();
    return true;
  }();
  (void)ready;
}

void clearWorld() {
  engine::core::World& world = engine::core::World::current();
  world.frame(1.0f / 60.0f);
  world.reset();
}

}  // namespace parking::fuzz
