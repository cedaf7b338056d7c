#pragma once
// One point of a traffic car's chain: the speed limits on the way to the next point, how close
// counts as reached, and what the car does when it gets there.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game::traffic {

class NpcSimpleController;

class NpcWaypoint : public engine::core::Component {
 public:
  enum class ArrivalOrders {
    ForwardNext = 0,
    ReverseNext = 1,
    WaitBeforeForward = 2,
    WaitBlinkLeftFwd = 3,
    WaitBlinkRightFwd = 4,
    WaitBeforeReverse = 5,
    FinishForwardLoop = 6,
    FinishReverseLoop = 7,
    FinishHold = 8,
    FinishPark = 9,
    FinishMakeStatic = 10,
    FinishDestory = 11,
  };

  engine::core::Ref<NpcSimpleController> Npc;  // not consulted
  float maxKmh = 30.0f;
  float maxReverseKmh = 15.0f;
  float collectRange = 3.0f;
  int autoID = -1;
  ArrivalOrders OnArrival = ArrivalOrders::ForwardNext;
  float WaitTime = 3.0f;

  static void registerType();
};

}  // namespace game::traffic
