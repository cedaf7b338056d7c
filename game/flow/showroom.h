#pragma once
// The 3D showroom behind the main menu: the selected car gets its paint, drops onto the stage and
// turns there while the others wait in the dark, the camera glides to the selected place, and the
// shadow follows the car.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace game::flow {

class MainMenuController;

class Showroom {
 public:
  // How fast the shown car turns about its vertical axis (a full turn in about 18 s).
  static constexpr float kTurnRadiansPerSecond = 0.35f;

  explicit Showroom(MainMenuController& menu) : menu_(menu) {}

  // Every car to its store point; the camera is the menu's own object.
  void open();
  // Shows the car of the menu's csIndex; the others are stored. Ignored while the last change
  // is still settling.
  void spawnCar();
  bool settling() const { return settling_; }
  void followCamera();
  void alignShadowToCar();
  // Keeps the shown car turning on the stage; physics still holds it on the floor.
  void turnShownCar();

 private:
  engine::core::Routine settle();

  MainMenuController& menu_;
  engine::core::Ref<engine::core::Transform> camera_;
  engine::core::Ref<engine::core::Transform> shadow_;
  engine::core::Ref<engine::core::Transform> activeCar_;
  engine::core::Ref<engine::physics::Rigidbody> activeBody_;
  bool settling_ = false;
};

}  // namespace game::flow
