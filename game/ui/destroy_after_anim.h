#pragma once
// Destroys its object once the animation player on it has stopped playing.
#include "engine/core/component.h"

namespace game::ui {

class DestroyAfterAnim : public engine::core::Component {
 public:
  static void registerType();

  void update() override;
};

}  // namespace game::ui
