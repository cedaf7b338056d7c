/*
 * Controls a lamp's glow sprite from the camera's position: brightness, facing, size and whether
 * its renderer is on. Start stores the original scale and range that later steps build on, and a
 * routine supplies the camera that update needs before it does anything else. Visibility found in
 * one frame becomes the intensity target for the next. With DisableType Never, only the distance
 * and the renderer's on or off state are kept up.
 */
#include "game/world/scene_glow.h"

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

void SceneGlow::registerType() {
  using namespace engine::core;
  // The numbers repeat the values of DisableTypeCollection in the header, so a new value needs an
  // entry in both places.
  registerEnum<DisableTypeCollection>("qxSceneGlow/DisableTypeCollection", {{"Never", 0}, {"Instant", 1}, {"Fade", 2}});
  registerComponent<SceneGlow>("qxSceneGlow")
      .field("color", &SceneGlow::color)
      .field("visibilityRange", &SceneGlow::visibilityRange)
      .field("AnimControlled", &SceneGlow::AnimControlled)
      .field("animSwitchOnOff", &SceneGlow::animSwitchOnOff)
      .field("DisableType", &SceneGlow::DisableType)
      .field("Intensity", &SceneGlow::Intensity)
      .field("Zoom", &SceneGlow::Zoom)
      .field("flare", &SceneGlow::flare)
      .field("material", &SceneGlow::material)
      .field("origScalar", &SceneGlow::origScalar)
      .field("observer", &SceneGlow::observer)
      .field("observerDist", &SceneGlow::observerDist)
      .field("observerDistClamped", &SceneGlow::observerDistClamped)
      .field("staticZoomFac", &SceneGlow::staticZoomFac)
      .field("storedVisRange", &SceneGlow::storedVisRange)
      .field("lookingForCam", &SceneGlow::lookingForCam)
      .field("autoActiveState", &SceneGlow::autoActiveState)
      .field("detector", &SceneGlow::detector);
}

void SceneGlow::start() {
  flare = &gameObject();
  if (engine::render::MeshRenderer* r = renderer()) material = r->material();
  if (material) material->setColor("_TintColor", color);
  Vector3 scale = transform().localScale();
  origScalar = {scale.x, scale.y};
  // Kept because followAnimation overwrites visibilityRange and needs the configured range to
  // restore it.
  storedVisRange = visibilityRange;
  // All three start equal, so the glow begins at its initial strength instead of fading in.
  Intensity.wanted = Intensity.current = Intensity.initial;
}

void SceneGlow::update() {
  if (!observer) {
    if (!lookingForCam) startRoutine(waitForCam());
    return;
  }
  if (DisableType != DisableTypeCollection::Never) {
    changeIntensity();
    // Must run before Disabling, which compares against visibilityRange; switched off, the range
    // is 0.01 and practically any camera distance lies outside it.
    if (AnimControlled) followAnimation();
    Align();
    Disabling();
    ApplyIntensity();
    // Runs after Disabling, so an initial intensity changed by the zoom becomes the target only in
    // the next frame.
    if (Zoom.enable) zoomCalcuation();
  }
  observerDist = Vector3::distance(transform().position(), observer->position());
  // A fully faded glow is not drawn, yet update goes on, so it can return when the view clears.
  if (engine::render::MeshRenderer* r = renderer()) r->setEnabled(Intensity.current > 0.0f);
}

void SceneGlow::changeIntensity() {
  switch (Intensity.changeType) {
    case IntensityParam::ChangeType::Instant: Intensity.current = Intensity.wanted; break;
    case IntensityParam::ChangeType::Fade: fadeIntensity(); break;
    default: Intensity.changeType = IntensityParam::ChangeType::Instant; break;
  }
}

// A lamp switched off by its animation counts as out of range.
void SceneGlow::followAnimation() { visibilityRange = animSwitchOnOff ? storedVisRange : 0.01f; }

// The frame time is passed in so that the fade can follow elapsed time rather than the number of
// frames.
void SceneGlow::fadeIntensity() { Intensity.fadeTowards(Intensity.overrideAd, engine::core::Time::deltaTime()); }

void SceneGlow::ApplyIntensity() {
  if (!material) return;
  float c = Intensity.current;
  // Intensity scales the colour channels and alpha is always written as 0: a red of 0.8 at
  // intensity 0.5 becomes 0.4.
  material->setColor("_TintColor", {color.r * c, color.g * c, color.b * c, 0.0f});
}

void SceneGlow::Disabling() {
  Vector3 origin = transform().position();
  auto hit = engine::physics::PhysicsWorld::current().raycast(origin, transform().forward(), std::max(observerDist, 1.0f));
  bool visible = !hit && observerDist < visibilityRange;
  // Without a hit the previous one stays in detector, so autoActiveState, not detector, tells
  // whether the glow is visible now.
  if (hit) detector = *hit;
  autoActiveState = visible;
  float level = visible ? Intensity.initial : 0.0f;
  if (DisableType == DisableTypeCollection::Instant) {
    // Both targets are set, so the level is reached whether changeType is Instant or Fade.
    Intensity.overrideAd = Intensity.wanted = level;
  } else if (DisableType == DisableTypeCollection::Fade) {
    Intensity.overrideAd = level;
  }
}

void SceneGlow::Align() {
  if (observer) transform().lookAt(observer->position());
}

float SceneGlow::getZoomFactor() const { return GlowZoom::factor(Zoom, observerDistClamped); }

// With lowerIntensity the zoom also rewrites Intensity.initial: for maxDist 100, a clamped
// distance of 40 gives 1 - 0.4 = 0.6, and from 70 upwards it stays at 0.3.
void SceneGlow::zoomCalcuation() { GlowZoom::apply(*this); }

engine::core::Routine SceneGlow::waitForCam() {
  lookingForCam = true;
  for (;;) {
    // Waits before each look, so the search costs one check per frame and never loops without
    // yielding.
    co_await engine::core::endOfFrame();
    if (engine::render::Camera* cam = engine::render::Camera::current()) {
      observer = &cam->transform();
      lookingForCam = false;
      co_return;
    }
  }
}

// Looked up on every call and not stored; the result may be null, which start and update both
// check.
engine::render::MeshRenderer* SceneGlow::renderer() const {
  return gameObject().getComponent<engine::render::MeshRenderer>();
}

}  // namespace game::world
