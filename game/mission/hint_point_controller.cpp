/*
 * Compares the level's current zone with two limits to show a marker's mesh and, later, destroy
 * its object.
 */
#include "game/mission/hint_point_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/mission/level_controller.h"

namespace game::mission {

void HintPointController::start() {
  mesh = getComponent<engine::render::MeshRenderer>();
  if (auto* logic = engine::core::GameObject::find("_logic")) levelControl = logic->getComponent<LevelController>();
  // Applied already here, so a marker meant for a later zone is hidden before its first update.
  showByZone();
}

void HintPointController::update() {
  showByZone();
  // The test is strict: with the default 20 the object stays while zone 20 is current and goes at
  // 21.
  if (levelControl && destoryOnIdCleared < levelControl->currentZoneID) engine::core::destroy(&gameObject());
}

void HintPointController::showByZone() {
  if (mesh && levelControl) mesh->setEnabled(levelControl->currentZoneID >= showOnID);
}

void HintPointController::registerType() {
  engine::core::registerComponent<HintPointController>("HintPointController")
      .field("mesh", &HintPointController::mesh)
      .field("showOnID", &HintPointController::showOnID)
      .field("destoryOnIdCleared", &HintPointController::destoryOnIdCleared)
      .field("levelControl", &HintPointController::levelControl);
}

}  // namespace game::mission
