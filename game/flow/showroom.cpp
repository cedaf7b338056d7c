/*
 * Moves the menu's cars between stage and store and animates whatever is on show. open stores the
 * cars and takes the menu's transform as the camera, without which followCamera does nothing.
 * spawnCar swaps the cars and records the shown one's body, transform and shadow; turnShownCar and
 * alignShadowToCar work on those references. The menu's csIndex is the selection that drives both
 * the swap and the camera.
 */
#include "game/flow/showroom.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/flow/main_menu_controller.h"

namespace game::flow {

using engine::core::Quaternion;
using engine::core::Vector3;
using Entry = MainMenuController::EntryProps;

namespace {

constexpr float kSettleSeconds = 0.5f;
constexpr float kCameraGlide = 4.0f;  // share of the way per second
constexpr float kShadowHeight = 0.01f;

// Prefers the rigidbody's transform, so that placing a car moves its physics body. The visual
// serves cars without one, and null means there is nothing to move.
engine::core::Transform* bodyOf(const Entry& e) {
  if (e.rigidbody) return &e.rigidbody->transform();
  return e.visual ? &e.visual->transform() : nullptr;
}

void setMaterial(const engine::core::Ref<engine::render::MeshRenderer>& r,
                 const std::shared_ptr<engine::render::Material>& m) {
  // Replaces the content of the existing material slots, so a renderer keeps its number of slots.
  if (r && m) std::fill(r->materials.begin(), r->materials.end(), m);
}

// The selected car gets its paint and drops onto the stage.
void showSelected(const MainMenuController& m, Entry& e) {
  // The paint goes onto materials the menu shares between cars, so showing another car retextures
  // the same objects.
  if (m.BodyMat) m.BodyMat->setMainTexture(e.bodyTex);
  if (m.WheelMat) m.WheelMat->setMainTexture(e.wheelTex);
  if (m.AlphaMat) m.AlphaMat->setMainTexture(e.alphaTex);
  setMaterial(e.setBodyTex, m.BodyMat);
  for (const auto& r : e.setWheelTex) setMaterial(r, m.WheelMat);
  for (const auto& r : e.setAlphaTex) setMaterial(r, m.AlphaMat);
  engine::core::Transform* body = bodyOf(e);
  if (e.spawnPoint && body) body->setPositionAndRotation(e.spawnPoint->position(), Quaternion::identity());
  if (e.rigidbody) {
    // Clears motion left from an earlier showing, then hands the car to physics, so it starts from
    // rest at the spawn point.
    e.rigidbody->setVelocity(Vector3::zero());
    e.rigidbody->setAngularVelocity(Vector3::zero());
    e.rigidbody->isKinematic = false;
  }
}

// Every other car waits in the dark at its store point.
void store(const MainMenuController& m, Entry& e) {
  // The visual is used without a check here, so callers must skip entries that have none, as open
  // and spawnCar do.
  if (m.DefaultMat) {
    for (auto* r : e.visual->getComponentsInChildren<engine::render::MeshRenderer>(true)) {
      std::fill(r->materials.begin(), r->materials.end(), m.DefaultMat);
    }
  }
  // A kinematic body is not moved by gravity or collisions, so the car stays where it is stored.
  if (e.rigidbody) e.rigidbody->isKinematic = true;
  engine::core::Transform* body = bodyOf(e);
  if (e.storePoint && body) body->setPositionAndRotation(e.storePoint->position(), Quaternion::identity());
  if (e.shadow) e.shadow->setLocalPosition(Vector3::zero());
}

}  // namespace

void Showroom::open() {
  camera_ = &menu_.transform();
  for (Entry& e : menu_.entry) {
    if (e.visual) store(menu_, e);
  }
}

void Showroom::spawnCar() {
  // A call during the half second of settling is dropped, not queued; the new selection needs
  // another call afterwards.
  if (settling_) return;
  for (size_t i = 0; i < menu_.entry.size(); ++i) {
    Entry& e = menu_.entry[i];
    if (!e.visual) continue;
    if (static_cast<int>(i) == menu_.csIndex) {
      showSelected(menu_, e);
      shadow_ = e.shadow;
      activeCar_ = bodyOf(e);
      activeBody_ = e.rigidbody;
    } else {
      store(menu_, e);
    }
  }
  menu_.startRoutine(settle());
}

engine::core::Routine Showroom::settle() {
  settling_ = true;
  co_await engine::core::waitSeconds(kSettleSeconds);
  settling_ = false;
}

void Showroom::followCamera() {
  const int at = menu_.csIndex;
  if (at < 0 || at >= static_cast<int>(menu_.entry.size()) || !camera_) return;
  const Entry& e = menu_.entry[static_cast<size_t>(at)];
  // Each frame covers a share of the distance still left, so the glide slows as it nears its goal.
  // A frame of 0.05 s gives k = 0.2.
  const float k = kCameraGlide * engine::core::Time::deltaTime();
  const auto& target = menu_.camTarget;
  if (e.CamPos) camera_->setPosition(Vector3::lerp(camera_->position(), e.CamPos->position(), k));
  if (target && e.TarPos) target->setPosition(Vector3::lerp(target->position(), e.TarPos->position(), k));
  // Aims after both moves, so the view matches this frame's positions.
  if (target) camera_->lookAt(*target);
}

void Showroom::turnShownCar() {
  // The entry at index 0 does not turn, and neither does a car whose body is kinematic.
  if (menu_.csIndex <= 0 || !activeBody_ || activeBody_->isKinematic) return;
  // Only the vertical part is overwritten; the spin about x and z stays as physics left it, so the
  // car can still rock while landing.
  Vector3 spin = activeBody_->angularVelocity();
  spin.y = kTurnRadiansPerSecond;
  activeBody_->setAngularVelocity(spin);
}

void Showroom::alignShadowToCar() {
  if (menu_.mainMenu.active || !shadow_ || !activeCar_) return;
  const Vector3 car = activeCar_->position();
  // Height is fixed and only the yaw is copied, so the shadow stays flat on the floor while the
  // car drops or tilts.
  shadow_->setPosition({car.x, kShadowHeight, car.z});
  shadow_->setRotation(Quaternion::euler({0.0f, activeCar_->eulerAngles().y, 0.0f}));
}

}  // namespace game::flow
