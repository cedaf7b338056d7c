#include "game/world/world_types.h"

#include "game/world/car_glow.h"
#include "game/world/scene_glow.h"

namespace game::world {

void registerWorldTypes() {
  // The car glow first: the scene glow shares its intensity and zoom records.
  CarGlow::registerType();
  SceneGlow::registerType();
}

}  // namespace game::world
