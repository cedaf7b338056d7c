#pragma once
// The 3D showroom behind the main menu: the selected car gets its paint and drops onto the stage
// while the others wait in the dark, the camera glides to the selected place, and the shadow
// follows the car.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace game::flow {

class MainMenuController;

class Showroom {
 public:
  explicit Showroom(MainMenuController& menu) : menu_(menu) {}

  // Every car to its store point; the camera is the menu's own object.
  void open();
  // Shows the car of the menu's csIndex; the others are stored. Ignored while the last change
  // is still settling.
  void spawnCar();
  bool settling() const { return settling_; }
  void followCamera();
  void alignShadowToCar();

 private:
  engine::core::Routine settle();

  MainMenuController& menu_;
  engine::core::Ref<engine::core::Transform> camera_;
  engine::core::Ref<engine::core::Transform> shadow_;
  engine::core::Ref<engine::core::Transform> activeCar_;
  bool settling_ = false;
};

}  // namespace game::flow
