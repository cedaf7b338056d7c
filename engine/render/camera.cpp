/*
 * Keeps track of the cameras that exist and converts between world space and screen pixels. Each
 * camera enters a shared registry when constructed and leaves it when destroyed, and the lookups
 * filter that registry afresh on every call. The conversions build on pixelRect, which gives the
 * aspect ratio for the projection as well as the pixel area points are mapped into, so a change to
 * the viewport or screen size takes effect at the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/ref.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine::render {
namespace {
core::Ref<Camera>& currentCamera() {
  static core::Ref<Camera> ref;
  return ref;
}
}  // namespace

Camera::Camera() { registry().add(this); }
Camera::~Camera() { registry().remove(this); }

InstanceRegistry<Camera>& Camera::registry() {
  // Built on first use, so it exists before the first camera's constructor adds to it, whatever
  // the order of static initialisation.
  static InstanceRegistry<Camera> r;
  return r;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : registry().items()) {
    if (!c->isActiveAndEnabled() || c->destroyRequested()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    // Remembered only as the fallback; the loop goes on because a tagged camera may still follow.
    if (!first) first = c;
  }
  return first;
}

Camera* Camera::current() { return currentCamera().get(); }
void Camera::setCurrent(Camera* camera) { currentCamera() = camera; }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : registry().items()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  // Stable, so cameras of equal depth stay in registry order and do not swap from one frame to the
  // next.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

core::Rect Camera::pixelRect() const {
  float w = static_cast<float>(core::Screen::width());
  float h = static_cast<float>(core::Screen::height());
  // The edges are clamped rather than the size, so a rect hanging over the border is cut off. On a
  // screen 800 wide, x 0.75 with width 0.5 becomes 0.75 to 1: 200 pixels from pixel 600.
  float x0 = core::mathf::clamp01(rect.xMin()), x1 = core::mathf::clamp01(rect.xMax());
  float y0 = core::mathf::clamp01(rect.yMin()), y1 = core::mathf::clamp01(rect.yMax());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  core::Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

core::Matrix4x4 Camera::worldToCameraMatrix() const {
  const core::Transform& t = transform();
  // Scale is left at one so that scaling the camera's object does not stretch the view.
  return core::Matrix4x4::trs(t.position(), t.rotation(), core::Vector3::one()).inverseAffine();
}

core::Matrix4x4 Camera::projectionMatrix() const {
  // Near is held above zero and far beyond near, because both projections divide by f - n.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  core::Matrix4x4 p;
  if (orthographic) {
    float top = orthographicSize, right = orthographicSize * aspect();
    p.at(0, 0) = 1.0f / right;
    p.at(1, 1) = 1.0f / top;
    p.at(2, 2) = 2.0f / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
  }
  float cot = 1.0f / std::tan(fieldOfView * 0.5f * core::mathf::kDeg2Rad);
  p.at(0, 0) = cot / aspect();
  p.at(1, 1) = cot;
  // Maps near to -1 and far to 1 after the division by w. With n = 1 and f = 3 the terms are 2 and
  // -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3. The 1 in the last row copies z into w.
  p.at(2, 2) = (f + n) / (f - n);
  p.at(2, 3) = -2.0f * f * n / (f - n);
  p.at(3, 2) = 1.0f;
  p.at(3, 3) = 0.0f;
  return p;
}

core::Vector3 Camera::worldToScreenPoint(const core::Vector3& world) const {
  core::Vector3 c = worldToCameraMatrix().multiplyPoint3x4(world);
  core::Matrix4x4 p = projectionMatrix();
  float x = p.at(0, 0) * c.x, y = p.at(1, 1) * c.y;
  float w = orthographic ? 1.0f : c.z;
  // A point in the camera's own plane would divide by zero.
  if (std::fabs(w) < 1e-6f) w = 1e-6f;
  core::Rect px = pixelRect();
  return {px.x + (x / w * 0.5f + 0.5f) * px.width, px.y + (y / w * 0.5f + 0.5f) * px.height, c.z};
}

core::Vector3 Camera::screenToWorldPoint(const core::Vector3& screen) const {
  core::Rect px = pixelRect();
  core::Matrix4x4 p = projectionMatrix();
  float nx = px.width > 0 ? (screen.x - px.x) / px.width * 2.0f - 1.0f : 0.0f;
  float ny = px.height > 0 ? (screen.y - px.y) / px.height * 2.0f - 1.0f : 0.0f;
  // Undoes the division by w in worldToScreenPoint. In perspective a z of 0 therefore gives the
  // camera's position for every pixel.
  float w = orthographic ? 1.0f : screen.z;
  core::Vector3 c{nx * w / p.at(0, 0), ny * w / p.at(1, 1), screen.z};
  const core::Transform& t = transform();
  return core::Matrix4x4::trs(t.position(), t.rotation(), core::Vector3::one()).multiplyPoint3x4(c);
}

void Camera::registerType() {
  core::registerEnum<CameraClearFlags>("CameraClearFlags",
                                       {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
  core::registerComponent<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("clearFlags", &Camera::clearFlags)
      .field("depth", &Camera::depth)
      .field("cullingMask", &Camera::cullingMask)
      .field("rect", &Camera::rect)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize);
}

}  // namespace engine::render
