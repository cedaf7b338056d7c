#pragma once
// The glow sprite of a car light: turns with the camera, shows only while the light points
// towards the camera, fades between intensities and can grow with the camera's distance.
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

namespace engine::render {
class MeshRenderer;
}

namespace game::world {

class CarGlow : public engine::core::Component {
 public:
  enum class HandlingType { Shared = 0, Instance = 1 };

  // Brightness: where it is, where it is going and how it gets there.
  struct IntensityParam {
    enum class ChangeType { Instant = 0, Fade = 1 };
    ChangeType changeType = ChangeType::Instant;
    float initial = 1.0f;
    float changeSpeed = 2.0f;  // per second
    float current = 0.0f;
    float wanted = 0.0f;
    float overrideAd = 0.0f;

    // Moves `current` towards `target` by frame time * changeSpeed; nothing once they agree to
    // the hundredth.
    void fadeTowards(float target, float dt);
  };
  // Hiding the sprite while the light points away from the camera.
  struct AutoDisablingParam {
    enum class DisablingType { Never = 0, Instant = 1, Fade = 2, Delta = 3 };
    DisablingType DisableType = DisablingType::Never;
    float deviationAnge = 60.0f;  // degrees
    float lookAtRange = 200.0f;
    bool autoActiveState = true;  // true: the light points away and is being hidden
  };
  // Size by the camera's distance.
  struct Zooming {
    bool enable = false;
    float minZoom = 0.3f;
    float maxZoom = 2.0f;
    float minDist = 1.0f;
    float maxDist = 6.0f;
    bool lowerIntensity = false;
  };

  engine::core::Color color = engine::core::Color::white();
  HandlingType handleAs = HandlingType::Shared;
  IntensityParam Intensity;
  AutoDisablingParam AutoDisabling;
  Zooming Zoom;
  engine::core::Ref<engine::core::GameObject> flare;
  std::shared_ptr<engine::render::Material> material;
  engine::core::Vector2 origScalar;
  engine::core::Ref<engine::core::Transform> observer;
  engine::core::Ref<engine::core::Transform> refPoint;
  float observerDist = 0.0f;
  float observerDistClamped = 0.0f;
  float staticZoomFac = 0.0f;
  bool lookingForCam = false;
  engine::physics::RaycastHit detector;

  static void registerType();

  void awake() override;
  void start() override;
  void update() override;

  // Switches the light on (to its initial intensity) or off.
  void setLit(bool on) { Intensity.wanted = on ? Intensity.initial : 0.0f; }

  void ApplyIntensity();
  void fadeIntensity();
  void Disabling();
  void Align();
  void zoomCalcuation();
  float getZoomFactor() const;
  engine::core::Routine waitForCam();

 private:
  void makeRefPoint();
  void changeIntensity();
  engine::render::MeshRenderer* renderer() const;
};

}  // namespace game::world
