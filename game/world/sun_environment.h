#pragma once
// Carries the sun effect with the player car at a fixed height and dims it while the camera's
// view towards the sun is blocked: to a half under a bridge, to a quarter in a tunnel (a blocker
// named "sunBlocker_Tunnel"), gliding a quarter a second.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

namespace engine::render {
class Camera;
class Material;
}  // namespace engine::render

namespace game::world {

class SunEnvironment : public engine::core::Component {
 public:
  enum class stateCollection { Full = 0, Bridge = 1, Tunnel = 2 };
  static constexpr float kViewRange = 200.0f;
  static constexpr float kGlidePerSecond = 0.25f;

  float Height = 0.0f;
  stateCollection state = stateCollection::Full;
  stateCollection lastState = stateCollection::Full;
  engine::core::Ref<engine::core::Transform> environment;
  engine::core::Ref<engine::core::Transform> blend;
  engine::core::Ref<engine::core::Transform> sun;
  engine::core::Ref<engine::core::Transform> dummy;
  std::shared_ptr<engine::render::Material> myMat;
  engine::core::Ref<engine::render::Camera> cam;
  float iInit = 2.5f;
  float iWanted = 1.0f;
  float iCurrent = 1.0f;
  bool hitted = false;
  bool tunnel = false;
  bool started = false;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;

  static float wantedFor(stateCollection state);
  static void registerType();

 private:
  engine::core::Routine searchTarget();
};

}  // namespace game::world
