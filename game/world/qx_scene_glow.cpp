/*
 * Drives a glow sprite that turns to the camera and goes dark when the view is blocked or the
 * camera is too far away. Until a camera is found, update only keeps a search routine running.
 * After that each frame moves the intensity towards its target, faces the camera, tests visibility
 * to set the next target, then writes tint and scale. Distance is measured last, so the tests work
 * with the previous frame's value.
 */
#include "game/world/qx_scene_glow.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/glow_zoom.h"

namespace game::world {

using engine::core::Vector3;
namespace mathf = engine::core::mathf;

void qxSceneGlow::registerType() {
  using namespace engine::core;
  registerEnum<DisableTypeCollection>("qxSceneGlow/DisableTypeCollection", {{"Never", 0}, {"Instant", 1}, {"Fade", 2}});
  registerComponent<qxSceneGlow>("qxSceneGlow")
      .field("color", &qxSceneGlow::color)
      .field("visibilityRange", &qxSceneGlow::visibilityRange)
      .field("AnimControlled", &qxSceneGlow::AnimControlled)
      .field("animSwitchOnOff", &qxSceneGlow::animSwitchOnOff)
      .field("DisableType", &qxSceneGlow::DisableType)
      .field("Intensity", &qxSceneGlow::Intensity)
      .field("Zoom", &qxSceneGlow::Zoom)
      .field("flare", &qxSceneGlow::flare)
      .field("material", &qxSceneGlow::material)
      .field("origScalar", &qxSceneGlow::origScalar)
      .field("observer", &qxSceneGlow::observer)
      .field("observerDist", &qxSceneGlow::observerDist)
      .field("observerDistClamped", &qxSceneGlow::observerDistClamped)
      .field("staticZoomFac", &qxSceneGlow::staticZoomFac)
      .field("storedVisRange", &qxSceneGlow::storedVisRange)
      .field("lookingForCam", &qxSceneGlow::lookingForCam)
      .field("autoActiveState", &qxSceneGlow::autoActiveState)
      .field("detector", &qxSceneGlow::detector);
}

void qxSceneGlow::start() {
  flare = &gameObject();
  if (engine::render::MeshRenderer* r = renderer()) material = r->material();
  // This is the full colour, without intensity. With DisableType Never it stays in place, since
  // update then skips ApplyIntensity.
  if (material) material->setColor("_TintColor", color);
  Vector3 scale = transform().localScale();
  // The zoom multiplies this stored size rather than the current scale, so repeated updates do not
  // compound.
  origScalar = {scale.x, scale.y};
  storedVisRange = visibilityRange;
  Intensity.wanted = Intensity.current = Intensity.initial;
}

void qxSceneGlow::update() {
  if (!observer) {
    // The flag keeps a second search from starting while one is waiting.
    if (!lookingForCam) startRoutine(waitForCam());
    return;
  }
  if (DisableType != DisableTypeCollection::Never) {
    // Uses the target that Disabling set in the previous frame, so a change of visibility shows
    // one frame later.
    changeIntensity();
    if (AnimControlled) followAnimation();
    // Has to come before Disabling, whose ray follows the forward direction and would otherwise
    // not point at the camera.
    Align();
    Disabling();
    ApplyIntensity();
    if (Zoom.enable) zoomCalcuation();
  }
  observerDist = Vector3::distance(transform().position(), observer->position());
  if (engine::render::MeshRenderer* r = renderer()) r->setEnabled(Intensity.current > 0.0f);
}

void qxSceneGlow::changeIntensity() {
  switch (Intensity.changeType) {
    case IntensityParam::ChangeType::Instant: Intensity.current = Intensity.wanted; break;
    case IntensityParam::ChangeType::Fade: fadeIntensity(); break;
    // Any other change type is turned into Instant, which takes effect from the next frame.
    default: Intensity.changeType = IntensityParam::ChangeType::Instant; break;
  }
}

// A lamp switched off by its animation counts as out of range.
void qxSceneGlow::followAnimation() { visibilityRange = animSwitchOnOff ? storedVisRange : 0.01f; }

void qxSceneGlow::fadeIntensity() { Intensity.fadeTowards(Intensity.overrideAd, engine::core::Time::deltaTime()); }

void qxSceneGlow::ApplyIntensity() {
  if (!material) return;
  float c = Intensity.current;
  material->setColor("_TintColor", {color.r * c, color.g * c, color.b * c, 0.0f});
}

void qxSceneGlow::Disabling() {
  Vector3 origin = transform().position();
  // The ray is at least 1 long, which also covers the first pass, when the distance has not been
  // measured and is normally still 0.
  auto hit = engine::physics::PhysicsWorld::current().raycast(origin, transform().forward(), std::max(observerDist, 1.0f));
  // Both conditions must hold: at distance 150 with range 200 the glow shows if the ray hits
  // nothing, and at 200 it is hidden either way.
  bool visible = !hit && observerDist < visibilityRange;
  if (hit) detector = *hit;
  autoActiveState = visible;
  float level = visible ? Intensity.initial : 0.0f;
  if (DisableType == DisableTypeCollection::Instant) {
    Intensity.overrideAd = Intensity.wanted = level;
  } else if (DisableType == DisableTypeCollection::Fade) {
    // Sets only the target that fadeIntensity moves towards; the wanted value used by the Instant
    // change type is left as it was.
    Intensity.overrideAd = level;
  }
}

void qxSceneGlow::Align() {
  if (observer) transform().lookAt(observer->position());
}

// Reads the clamped distance, which GlowZoom::apply sets just before calling this. For distances
// 10 to 110 and zooms 1 to 3, a distance of 60 gives 1 + 50 * 2 / 100 = 2.
float qxSceneGlow::getZoomFactor() const { return GlowZoom::factor(Zoom, observerDistClamped); }

void qxSceneGlow::zoomCalcuation() { GlowZoom::apply(*this); }

engine::core::Routine qxSceneGlow::waitForCam() {
  lookingForCam = true;
  for (;;) {
    co_await engine::core::endOfFrame();
    if (engine::render::Camera* cam = engine::render::Camera::current()) {
      observer = &cam->transform();
      // Cleared only once a camera is stored, so update can start a new search if the observer
      // reference becomes empty later.
      lookingForCam = false;
      co_return;
    }
  }
}

engine::render::MeshRenderer* qxSceneGlow::renderer() const {
  return gameObject().getComponent<engine::render::MeshRenderer>();
}

}  // namespace game::world
