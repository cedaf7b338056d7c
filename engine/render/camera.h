#pragma once
// A view into the 3D scene: a perspective (or orthographic) projection from its object's
// position along its forward axis, drawn into a part of the screen. Cameras draw in the order of
// their depth; the one tagged "MainCamera" is the main camera.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/vector3.h"
#include "engine/render/instance_registry.h"

namespace engine::render {

// What a camera clears before it draws. Skybox clears to the background colour (there is no
// sky box); Depth keeps the colour of the cameras drawn before.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public core::Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  core::Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  float depth = 0.0f;
  int cullingMask = -1;                  // one bit per layer
  core::Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // fractions of the screen, from the bottom-left
  bool orthographic = false;
  float orthographicSize = 5.0f;         // half the view height in metres

  // The enabled camera tagged "MainCamera", else the first enabled camera; null without any.
  static Camera* main();
  // The camera drawing now; for the rest of the frame the last one that drew. Null before any.
  static Camera* current();
  // Enabled cameras on active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();

  // Pixels of the screen this camera draws into, from the bottom-left.
  core::Rect pixelRect() const;
  float aspect() const;
  // World to camera space (x right, y up, z forward, in metres).
  core::Matrix4x4 worldToCameraMatrix() const;
  // Camera space to clip space (OpenGL's -1..1 depth, w = distance in front of the camera).
  core::Matrix4x4 projectionMatrix() const;

  // Pixels from the bottom-left corner; z is the distance in front of the camera (negative
  // behind it).
  core::Vector3 worldToScreenPoint(const core::Vector3& world) const;
  // The world point at screen pixel (x, y) and distance z in front of the camera.
  core::Vector3 screenToWorldPoint(const core::Vector3& screen) const;

  static void setCurrent(Camera* camera);
  static void registerType();

 private:
  static InstanceRegistry<Camera>& registry();
};

}  // namespace engine::render
