#pragma once
// Prints the car's state to standard output at a fixed interval of scene time, one line each:
// "t=1.50 speed=23.4 km/h gear=3 rpm=3200".
#include "engine/core/component.h"

namespace parking::app::demos {

class DriveTestProbe final : public engine::core::Component {
 public:
  float interval = 0.5f;

  static void registerType();
  void update() override;

 private:
  double next_ = 0.0;
};

}  // namespace parking::app::demos
