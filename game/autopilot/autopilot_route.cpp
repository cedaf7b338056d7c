/*
 * Describes the route and its points to the component registry under the field names scene data
 * uses, and looks up the route to drive in the current world.
 */
#include "game/autopilot/autopilot_route.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace game::autopilot {

void AutopilotRoute::registerType() {
  engine::core::registerStruct<Point>("AutopilotRoute/Point")
      .field("position", &Point::position)
      .field("speed", &Point::speed)
      .field("reverse", &Point::reverse)
      .field("stop", &Point::stop)
      .field("zone", &Point::zone);
  engine::core::registerComponent<AutopilotRoute>("AutopilotRoute").field("points", &AutopilotRoute::points);
}

AutopilotRoute* AutopilotRoute::active() {
  for (AutopilotRoute* r : engine::core::World::current().findObjectsOfType<AutopilotRoute>()) {
    // A leg needs two points, so shorter routes are passed over; the first match wins.
    if (r->isActiveAndEnabled() && r->points.size() >= 2) return r;
  }
  return nullptr;
}

}  // namespace game::autopilot
