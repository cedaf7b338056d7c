#pragma once
// The camera rig of a mission: places the main camera after every frame's updates, behind the
// player car (chase), on its bonnet, above it, or at the opening shot, and publishes where the
// camera is.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_hit.h"
#include "game/vehicle/camera_occlusion.h"

namespace engine::render {
class Camera;
}
namespace engine::physics {
class Rigidbody;
}

namespace game::vehicle {

class CameraController : public engine::core::Component {
 public:
  enum class ViewModes { Far = 0, Near = 1, Top = 2, Static = 3 };

  // The chase view and the top view.
  struct DefaultValue {
    float Distance = 10.0f;
    float Height = 4.0f;
    float Pitch = -2.0f;  // metres added to the height of the look-at point
    float Fov = 35.0f;
    float TopViewHeight = 8.0f;
    float TopViewFov = 50.0f;
  };
  struct BonnetValue {
    float Fov = 35.0f;
  };
  // The pull-in of the chase view when something stands behind it: the full amounts at the
  // closest obstacle.
  struct NearValue {
    bool enable = false;
    engine::physics::RaycastHit detector;
    float range = 1.0f;
    float Distance = 0.1f;
    float Height = 0.1f;
    float Pitch = -0.1f;
    float Fov = 10.0f;
  };
  struct StaticValue {
    float Fov = 35.0f;
    bool testMode = false;  // keeps the opening shot for ever
  };

  engine::core::Ref<engine::core::Transform> camTarget;
  engine::core::Ref<engine::core::Transform> camNearFrontTraget;
  engine::core::Ref<engine::core::Transform> camNearRearTraget;
  engine::core::Ref<engine::core::Transform> topViewTarget;
  engine::core::Color CarparkColor{0.0f, 0.0f, 0.0f, 1.0f};
  engine::core::Color ChannelColor{0.588f, 0.588f, 0.588f, 1.0f};
  float fovApplySpeed = 0.8f;
  ViewModes ViewMode = ViewModes::Far;
  DefaultValue DefaultValues;
  BonnetValue BonnetValues;
  NearValue NearValues;
  StaticValue StaticValues;
  float distance = 0.0f;
  float height = 0.0f;
  float yawAngle = 0.0f;  // degrees added to the chase view's heading
  float pitchAngle = 0.0f;
  float fov = 0.0f;
  engine::core::Ref<engine::core::Transform> myTransform;
  float kmh = 0.0f;
  bool reverse = false;

  static void registerType();

  void start() override;
  void lateUpdate() override;

  // Blends the camera's field of view from its current value to `fov` over several frames.
  engine::core::Routine applyFov();

  float nearFac() const { return nearFac_; }
  bool releaseStatic() const { return releaseStatic_; }
  bool fovIsLerping() const { return fovIsLerping_; }

 private:
  engine::render::Camera* camera() const;
  engine::core::Routine staticTimer();
  void placeChase(const engine::core::Transform& target);
  void placeBonnet();
  void placeTop();
  void placeTopUnderCeiling(const engine::core::Vector3& above, float rise);
  void placeStatic();
  void pullIn(const engine::core::Transform& target);
  void setFieldOfView(float value) const;
  void setNearClip(bool pulledIn) const;
  // The player car's body, which never blocks the view of itself.
  const engine::physics::Rigidbody* carBody();

  bool automaticReverse_ = false;
  engine::core::Ref<engine::core::Transform> selectTarget_;
  float addYaw_ = 0.0f;
  float nearFac_ = 0.0f;
  engine::core::Ref<engine::core::Transform> staticCamPos_;
  engine::core::Ref<engine::core::Transform> staticTarPos_;
  bool releaseStatic_ = false;
  bool fovIsLerping_ = false;
  float rotationDamping_ = 4.5f;
  float heightDamping_ = 2.0f;
  float currentYawRotationAngle_ = 0.0f;
  float wantedYawRotationAngle_ = 0.0f;
  float currentHeight_ = 0.0f;
  float wantedHeight_ = 0.0f;
  bool setYaw_ = false;
  engine::core::Ref<engine::core::Transform> myRayTransform_;
  mutable engine::core::Ref<engine::render::Camera> camera_;
  engine::core::Ref<engine::physics::Rigidbody> carBody_;
  CameraOcclusion occlusion_;
  CameraOcclusion topOcclusion_;
};

}  // namespace game::vehicle
