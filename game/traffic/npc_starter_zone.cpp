/*
 * Entering the volume raises startNow; nothing here lowers it again, so further entries change
 * nothing.
 */
#include "game/traffic/npc_starter_zone.h"

#include "engine/core/component_registry.h"

namespace game::traffic {

void NpcStarterZone::registerType() {
  engine::core::registerComponent<NpcStarterZone>("NpcStarterZone").field("startNow", &NpcStarterZone::startNow);
}

void NpcStarterZone::onTriggerEnter(engine::physics::Collider&) { startNow = true; }

}  // namespace game::traffic
