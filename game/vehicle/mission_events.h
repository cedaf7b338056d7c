#pragma once
// What the player car tells the mission it drives in: a collision that costs a life, being stuck,
// and its speed. The car finds the implementation on the object named "_logic".
#include "engine/core/component.h"

namespace game::vehicle {

class MissionEvents : public engine::core::Component {
 public:
  // A collision the car is not immune to.
  virtual void carCollided() = 0;
  // The car has stood on fewer than three wheels for too long.
  virtual void carStuck() = 0;
  // Once a frame, in km/h.
  virtual void carSpeed(float kmh) = 0;
};

}  // namespace game::vehicle
