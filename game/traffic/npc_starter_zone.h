#pragma once
// The trigger volume that releases a traffic car: anything entering it sets startNow.
#include "engine/core/component.h"

namespace game::traffic {

class NpcStarterZone : public engine::core::Component {
 public:
  bool startNow = false;

  static void registerType();

  void onTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace game::traffic
