/*
 * Describes waypoints to the component registry, so that their limits, range, wait time and
 * arrival order can be set by field name. No driving logic runs here: the component only holds
 * data.
 */
#include "game/traffic/npc_waypoint.h"

#include "engine/core/component_registry.h"
#include "game/traffic/npc_simple_controller.h"

namespace game::traffic {

void NpcWaypoint::registerType() {
  using namespace engine::core;
  // Each number has to equal the enumerator's value in the header, since the pairs are written out
  // by hand. If the enum were renumbered without this table, a name such as FinishPark would stand
  // for a different order.
  registerEnum<ArrivalOrders>("NpcWaypoint/ArrivalOrders", {{"ForwardNext", 0},
                                                            {"ReverseNext", 1},
                                                            {"WaitBeforeForward", 2},
                                                            {"WaitBlinkLeftFwd", 3},
                                                            {"WaitBlinkRightFwd", 4},
                                                            {"WaitBeforeReverse", 5},
                                                            {"FinishForwardLoop", 6},
                                                            {"FinishReverseLoop", 7},
                                                            {"FinishHold", 8},
                                                            {"FinishPark", 9},
                                                            {"FinishMakeStatic", 10},
                                                            {"FinishDestory", 11}});
  registerComponent<NpcWaypoint>("NpcWaypoint")
      .field("Npc", &NpcWaypoint::Npc)
      .field("maxKmh", &NpcWaypoint::maxKmh)
      .field("maxReverseKmh", &NpcWaypoint::maxReverseKmh)
      .field("collectRange", &NpcWaypoint::collectRange)
      .field("autoID", &NpcWaypoint::autoID)
      .field("OnArrival", &NpcWaypoint::OnArrival)
      .field("WaitTime", &NpcWaypoint::WaitTime);
}

}  // namespace game::traffic
