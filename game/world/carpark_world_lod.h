#pragma once
// Switches the car park's storeys on and off by the height of the player car: the upper deck
// with the upper part of the ramp tunnel above ground, both tunnel parts and the upper deck in
// the tunnel, the lower deck with the lower tunnel part below. Heights between the bands keep
// the last state.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace game::world {

class CarparkWorldLod : public engine::core::Component {
 public:
  engine::core::Ref<engine::core::GameObject> Upper;
  engine::core::Ref<engine::core::GameObject> TunnelUpper;
  engine::core::Ref<engine::core::GameObject> TunnelLower;
  engine::core::Ref<engine::core::GameObject> Lower;
  engine::core::Ref<engine::core::Transform> actor;
  bool actorConnected = false;
  bool lookingForActor = false;
  float aHeight = 0.0f;

  void update() override;

  engine::core::Routine getActor();
  static void setActiveRecursiv(engine::core::GameObject& object, bool state);

  static void registerType();

 private:
  // Sets each storey to its wanted state when any of them differs.
  void want(std::initializer_list<engine::core::Ref<engine::core::GameObject>*> storeys, bool state);
};

}  // namespace game::world
