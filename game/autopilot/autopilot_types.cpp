/*
 * Registers the route and the car controller, which also hooks itself to player car placement.
 */
#include "game/autopilot/autopilot_types.h"

#include "game/autopilot/autopilot_car_controller.h"
#include "game/autopilot/autopilot_route.h"

namespace game::autopilot {

void registerAutopilotTypes() {
  AutopilotRoute::registerType();
  AutopilotCarController::registerType();
}

}  // namespace game::autopilot
