#pragma once
// The glow sprite of a scene lamp: faces the camera, hides while something stands between lamp
// and camera or the camera is out of range, can be switched by an animation and can grow with
// the camera's distance.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/material.h"
#include "game/world/car_glow.h"

namespace engine::render {
class MeshRenderer;
}

namespace game::world {

class SceneGlow : public engine::core::Component {
 public:
  enum class DisableTypeCollection { Never = 0, Instant = 1, Fade = 2 };
  using IntensityParam = CarGlow::IntensityParam;
  using Zooming = CarGlow::Zooming;

  engine::core::Color color = engine::core::Color::white();
  float visibilityRange = 200.0f;  // metres
  bool AnimControlled = false;
  bool animSwitchOnOff = false;    // driven by an animation
  DisableTypeCollection DisableType = DisableTypeCollection::Never;
  IntensityParam Intensity;
  Zooming Zoom;
  engine::core::Ref<engine::core::GameObject> flare;
  std::shared_ptr<engine::render::Material> material;
  engine::core::Vector2 origScalar;
  engine::core::Ref<engine::core::Transform> observer;
  float observerDist = 0.0f;
  float observerDistClamped = 0.0f;
  float staticZoomFac = 0.0f;
  float storedVisRange = 0.0f;
  bool lookingForCam = false;
  bool autoActiveState = true;  // true: visible
  engine::physics::RaycastHit detector;

  static void registerType();

  void start() override;
  void update() override;

  void ApplyIntensity();
  void fadeIntensity();
  void Disabling();
  void Align();
  void zoomCalcuation();
  float getZoomFactor() const;
  engine::core::Routine waitForCam();

 private:
  void changeIntensity();
  void followAnimation();
  engine::render::MeshRenderer* renderer() const;
};

}  // namespace game::world
