/*
 * Gathers the type registrations of the game's modules behind one call, each module supplying its
 * own function. The calls run in the order written, with the data types first.
 */
#include "game/registry.h"

#include "game/ads/ads_types.h"
#include "game/autopilot/autopilot_types.h"
#include "game/cards/cards_types.h"
#include "game/data/data_types.h"
#include "game/flow/flow_types.h"
#include "game/mission/mission_types.h"
#include "game/traffic/traffic_types.h"
#include "game/tutorial/tutorial_types.h"
#include "game/ui/ui_types.h"
#include "game/vehicle/vehicle_types.h"
#include "game/world/world_types.h"

namespace game {

void registerAllTypes() {
  // The engine's types are the runtime's: game records refer to them.
  data::registerDataTypes();
  // A new module needs its header above and its call in this list; nothing here finds it by
  // itself.
  ads::registerAdsTypes();
  ui::registerUiTypes();
  world::registerWorldTypes();
  vehicle::registerVehicleTypes();
  mission::registerMissionTypes();
  traffic::registerTrafficTypes();
  autopilot::registerAutopilotTypes();
  cards::registerCardsTypes();
  flow::registerFlowTypes();
  tutorial::registerTutorialTypes();
}

}  // namespace game
