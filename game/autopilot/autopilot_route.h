#pragma once
// The reference route of one track, as the scene generator plans it: points of the rear axle's
// middle on the ground with the way the car moves there (forward or reverse), the speed to drive
// and the stops (where the car changes direction, or holds still in a parking zone). It sits on
// the track's group, so the route of the activated track is the one that is active.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector3.h"

namespace game::autopilot {

class AutopilotRoute : public engine::core::Component {
 public:
  struct Point {
    engine::core::Vector3 position;
    float speed = 0.0f;    // m/s
    bool reverse = false;  // the car backs up towards this point
    bool stop = false;     // the car stops here
    int32_t zone = 0;      // the parking zone the stop is in, 0 for none
  };

  std::vector<Point> points;

  static void registerType();
  // The route of the active track (one with two points or more), or null.
  static AutopilotRoute* active();
};

}  // namespace game::autopilot
