/*
 * Drives a glow sprite that copies the camera's rotation and dims as the light turns away from the
 * viewer. A routine started in awake finds the camera, and update does nothing else until it has.
 * After that each frame moves the intensity, lets the viewing angle override it, writes the tint
 * and optionally zooms, then aligns the sprite and switches its renderer. With disabling set to
 * Never, only the alignment and the renderer switch run per frame. The steps share Intensity and
 * AutoDisabling, so their order matters.
 */
#include "game/world/car_glow.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/glow_zoom.h"

namespace game::world {

using engine::core::Quaternion;
using engine::core::Vector3;
namespace mathf = engine::core::mathf;

void CarGlow::registerType() {
  using namespace engine::core;
  // The strings are the registered names and stand apart from the C++ ones, as qxCarGlow for
  // CarGlow shows; renaming a member here leaves its registered name as it was.
  registerEnum<HandlingType>("qxCarGlow/HandlingType", {{"Shared", 0}, {"Instance", 1}});
  registerEnum<IntensityParam::ChangeType>("qxCarGlow/IntensityParam/ChangeType", {{"Instant", 0}, {"Fade", 1}});
  registerEnum<AutoDisablingParam::DisablingType>("qxCarGlow/AutoDisablingParam/DisableType",
                                                  {{"Never", 0}, {"Instant", 1}, {"Fade", 2}, {"Delta", 3}});
  registerStruct<IntensityParam>("qxCarGlow/IntensityParam")
      .field("changeType", &IntensityParam::changeType)
      .field("initial", &IntensityParam::initial)
      .field("changeSpeed", &IntensityParam::changeSpeed)
      .field("current", &IntensityParam::current)
      .field("wanted", &IntensityParam::wanted)
      .field("overrideAd", &IntensityParam::overrideAd);
  registerStruct<AutoDisablingParam>("qxCarGlow/AutoDisablingParam")
      .field("DisableType", &AutoDisablingParam::DisableType)
      .field("deviationAnge", &AutoDisablingParam::deviationAnge)
      .field("lookAtRange", &AutoDisablingParam::lookAtRange)
      .field("autoActiveState", &AutoDisablingParam::autoActiveState);
  registerStruct<Zooming>("qxCarGlow/Zooming")
      .field("enable", &Zooming::enable)
      .field("minZoom", &Zooming::minZoom)
      .field("maxZoom", &Zooming::maxZoom)
      .field("minDist", &Zooming::minDist)
      .field("maxDist", &Zooming::maxDist)
      .field("lowerIntensity", &Zooming::lowerIntensity);
  registerComponent<CarGlow>("qxCarGlow")
      .field("color", &CarGlow::color)
      .field("handleAs", &CarGlow::handleAs)
      .field("Intensity", &CarGlow::Intensity)
      .field("AutoDisabling", &CarGlow::AutoDisabling)
      .field("Zoom", &CarGlow::Zoom)
      .field("flare", &CarGlow::flare)
      .field("material", &CarGlow::material)
      .field("origScalar", &CarGlow::origScalar)
      .field("observer", &CarGlow::observer)
      .field("refPoint", &CarGlow::refPoint)
      .field("observerDist", &CarGlow::observerDist)
      .field("observerDistClamped", &CarGlow::observerDistClamped)
      .field("staticZoomFac", &CarGlow::staticZoomFac)
      .field("lookingForCam", &CarGlow::lookingForCam)
      .field("detector", &CarGlow::detector);
}

void CarGlow::IntensityParam::fadeTowards(float target, float dt) {
  // Comparing rounded hundredths ends the fade, since a lerp by a fraction of the remaining gap
  // would only creep towards the target.
  if (mathf::roundToInt(current * 100.0f) == mathf::roundToInt(target * 100.0f)) return;
  // The step is a share of the remaining gap: from 0.5 towards 1 with dt 0.02 and changeSpeed 2
  // the factor is 0.04, giving 0.52.
  current = mathf::lerp(current, target, dt * changeSpeed);
  // Snapping to exactly 0 matters because update keeps the renderer enabled for any value above 0.
  if (current < 0.005f) current = 0.0f;
  if (current > 0.995f) current = 1.0f;
}

void CarGlow::awake() {
  makeRefPoint();
  startRoutine(waitForCam());
}

// The reference point looks the opposite way of the light at rest and, once beside the sprite
// instead of under it, keeps doing so while the sprite turns with the camera.
void CarGlow::makeRefPoint() {
  auto& random = engine::core::Random::shared();
  int suffix = random.range(0, 10000) + random.range(0, 10000);
  auto* go = engine::core::GameObject::create("refPoint" + std::to_string(suffix));
  engine::core::Transform& t = go->transform();
  // The point is first made a child so that zero position and a half turn are relative to the
  // light's rest pose. Only then does it move up to the light's own parent with its world pose
  // kept. This has to happen before Align first turns the sprite, or the rest direction is lost.
  t.setParent(&transform(), false);
  t.setLocalPosition(Vector3::zero());
  t.setLocalRotation(Quaternion::euler(0.0f, 180.0f, 0.0f));
  t.setLocalScale(Vector3::one());
  t.setParent(transform().parent(), true);
  refPoint = &t;
}

void CarGlow::start() {
  flare = &gameObject();
  if (engine::render::MeshRenderer* r = renderer()) {
    // All later tints go through this one pointer, so the choice made here decides which material
    // ApplyIntensity changes.
    material = handleAs == HandlingType::Instance ? r->material() : r->sharedMaterial();
  }
  if (material) material->setColor("_TintColor", color);
  Vector3 scale = transform().localScale();
  origScalar = {scale.x, scale.y};
  if (AutoDisabling.DisableType == AutoDisablingParam::DisablingType::Never) {
    // In this mode update skips the intensity steps, so the initial brightness is applied here.
    Intensity.wanted = Intensity.current = Intensity.initial;
    ApplyIntensity();
  } else {
    // The other modes start dark and stay so until wanted is raised or, with Delta, the viewing
    // angle sets the brightness.
    Intensity.wanted = Intensity.current = 0.0f;
  }
}

void CarGlow::update() {
  if (!observer) {
    // The flag keeps update from starting another search every frame while one is waiting.
    if (!lookingForCam) startRoutine(waitForCam());
    return;
  }
  observerDist = Vector3::distance(transform().position(), observer->position());
  if (AutoDisabling.DisableType != AutoDisablingParam::DisablingType::Never) {
    changeIntensity();
    // Runs after changeIntensity so that Instant and Delta can replace the value just computed,
    // and before ApplyIntensity so that the replaced value is the one drawn.
    Disabling();
    ApplyIntensity();
    if (Zoom.enable) zoomCalcuation();
  }
  Align();
  // Only the renderer is switched off, so this update keeps running and can bring the sprite back.
  if (engine::render::MeshRenderer* r = renderer()) r->setEnabled(Intensity.current > 0.0f);
}

void CarGlow::changeIntensity() {
  switch (Intensity.changeType) {
    case IntensityParam::ChangeType::Instant: Intensity.current = Intensity.wanted; break;
    case IntensityParam::ChangeType::Fade: fadeIntensity(); break;
    // An unknown value falls back to Instant, which takes effect on the next call.
    default: Intensity.changeType = IntensityParam::ChangeType::Instant; break;
  }
}

void CarGlow::fadeIntensity() {
  // While the light points away the fade heads for overrideAd, leaving wanted untouched as the
  // level to return to.
  float target = AutoDisabling.autoActiveState ? Intensity.overrideAd : Intensity.wanted;
  Intensity.fadeTowards(target, engine::core::Time::deltaTime());
}

void CarGlow::ApplyIntensity() {
  if (!material) return;
  float c = Intensity.current;
  // Brightness is carried by the colour channels, with alpha written as 0; the color field itself
  // keeps the full-strength tint.
  material->setColor("_TintColor", {color.r * c, color.g * c, color.b * c, 0.0f});
}

void CarGlow::Disabling() {
  if (!refPoint) return;
  using Type = AutoDisablingParam::DisablingType;
  // The sprite still has the yaw Align gave it in an earlier frame, so this compares the camera's
  // heading with the reverse of the light's. It is 0 when the camera looks straight into the
  // light, and deltaAngle handles the wrap: 350 and 10 degrees are 20 apart.
  float a = std::fabs(mathf::deltaAngle(refPoint->eulerAngles().y, transform().eulerAngles().y));
  float deviation = AutoDisabling.deviationAnge;
  if (a < deviation) {
    AutoDisabling.autoActiveState = false;
  } else {
    AutoDisabling.autoActiveState = true;
    if (AutoDisabling.DisableType == Type::Instant) {
      Intensity.overrideAd = 0.0f;
      Intensity.current = 0.0f;
    } else if (AutoDisabling.DisableType == Type::Fade) {
      Intensity.overrideAd = 0.0f;
    }
  }
  if (AutoDisabling.DisableType == Type::Delta) {
    // With a deviation of 60, an angle of 15 gives 0.75 and anything from 60 up gives 0. The check
    // avoids dividing by a zero deviation.
    Intensity.current = deviation > 0.0f ? mathf::clamp01(1.0f - a / deviation) : 0.0f;
  }
}

void CarGlow::Align() {
  if (observer) transform().setRotation(observer->rotation());
}

float CarGlow::getZoomFactor() const { return GlowZoom::factor(Zoom, observerDistClamped); }

void CarGlow::zoomCalcuation() { GlowZoom::apply(*this); }

engine::core::Routine CarGlow::waitForCam() {
  lookingForCam = true;
  for (;;) {
    // Waiting comes before the first look, so a camera is picked up at the end of a frame at the
    // earliest, and the search repeats each frame until one exists.
    co_await engine::core::endOfFrame();
    if (engine::render::Camera* cam = engine::render::Camera::current()) {
      observer = &cam->transform();
      co_return;
    }
  }
}

engine::render::MeshRenderer* CarGlow::renderer() const { return gameObject().getComponent<engine::render::MeshRenderer>(); }

}  // namespace game::world
