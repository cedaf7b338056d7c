/*
 * Gathers the registration of eight traffic components in one call, which only forwards to each
 * class's own registerType. A component added to the traffic code needs a line here to be
 * registered with the rest.
 */
#include "game/traffic/traffic_types.h"

#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_light_fx.h"
#include "game/traffic/npc_simple_controller.h"
#include "game/traffic/npc_starter_zone.h"
#include "game/traffic/npc_static_controller.h"
#include "game/traffic/npc_waypoint.h"
#include "game/traffic/police_siren.h"

namespace game::traffic {

void registerTrafficTypes() {
  NpcCarSound::registerType();
  NpcCarController::registerType();
  NpcStarterZone::registerType();
  NpcWaypoint::registerType();
  NpcSimpleController::registerType();
  NpcLightFx::registerType();
  PoliceSiren::registerType();
  NpcStaticController::registerType();
}

}  // namespace game::traffic
