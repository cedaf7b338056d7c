#include "game/world/world_types.h"

#include "game/world/qx_car_glow.h"
#include "game/world/qx_scene_glow.h"

namespace game::world {

void registerWorldTypes() {
  // The car glow first: the scene glow shares its intensity and zoom records.
  qxCarGlow::registerType();
  qxSceneGlow::registerType();
}

}  // namespace game::world
