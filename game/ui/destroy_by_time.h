#pragma once
// Destroys its object a fixed time after it starts.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game::ui {

class DestroyByTime : public engine::core::Component {
 public:
  static void registerType();

  float TimeBeforeDestroy = 3.0f;  // seconds of game time

  void start() override;

 private:
  engine::core::Routine destroyLater();
};

}  // namespace game::ui
