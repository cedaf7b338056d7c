/*
 * Drives the logo splash from elapsed real time and the loudness of the jingle. start records the
 * elements' original insets, the clip length and the start time; update turns these into one scale
 * factor per frame, passes it to pulseLogo and fadeLettering, and sets done at the end. Sizes are
 * worked out from the recorded originals, so start must have run before update.
 */
#include "game/flow/logo_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace game::flow {

using engine::core::Color;
using engine::core::Rect;
using engine::core::Time;
namespace mathf = engine::core::mathf;

namespace {

// An unassigned element gives an empty rectangle, which lets start run with any of the pictures
// left out.
Rect insetOf(const QxLogoController::Element& e) { return e ? e->pixelInset : Rect{}; }

// The offset is scaled along with the size, so a centred inset stays centred: -64, -64, 128, 128
// at 0.5 becomes -32, -32, 64, 64.
Rect scaled(const Rect& r, float k) { return {r.x * k, r.y * k, r.width * k, r.height * k}; }

void tint(const QxLogoController::Element& e, const Color& c) {
  if (e) e->color = c;
}

}  // namespace

void QxLogoController::registerType() {
  using T = QxLogoController;
  engine::core::registerComponent<T>("QxLogoController")
      .field("Icon", &T::Icon)
      .field("Glow", &T::Glow)
      .field("FxA", &T::FxA)
      .field("FxB", &T::FxB)
      .field("TypeA", &T::TypeA)
      .field("TypeB", &T::TypeB)
      .field("GlowColA", &T::GlowColA)
      .field("GlowColB", &T::GlowColB)
      .field("Audio", &T::Audio)
      .field("done", &T::done)
      .field("tOffset", &T::tOffset)
      .field("tTotal", &T::tTotal)
      .field("orig", &T::orig)
      .field("origG", &T::origG)
      .field("origFxB", &T::origFxB)
      .field("aData", &T::aData);
}

void QxLogoController::start() {
  if (Audio) {
    aData = Audio->getComponent<AudioLevelMeter>();
    // Without a clip tTotal keeps its field value; the default of 1 then ends the splash 1.5
    // seconds after start.
    if (Audio->clip) tTotal = Audio->clip->length();
  }
  orig = insetOf(Icon);
  origG = insetOf(Glow);
  origFxB = insetOf(FxB);
  tOffset = Time::realtimeSinceStartup();
}

void QxLogoController::update() {
  const float now = Time::realtimeSinceStartup();
  // Without a level meter the loudness counts as 0 and the logo grows without pulsing.
  const float rms = aData ? aData->rmsValue : 0.0f;
  // The logo grows in over the first second and pulses with the jingle.
  const float k = mathf::clamp(mathf::lerp(0.0f, 1.0f, now - tOffset) + rms, 0.0f, 2.0f);
  pulseLogo(k, rms);
  fadeLettering(now, rms);
  // A clip of 3 seconds sets done 3.5 seconds after start, by real time, whether or not the sound
  // is still playing.
  done = (now - tOffset) >= tTotal + 0.5f;
}

void QxLogoController::pulseLogo(float k, float rms) {
  if (Icon) Icon->pixelInset = scaled(orig, k);
  if (Glow) Glow->pixelInset = scaled(origG, k);
  // Silence squeezes FxB to half its height and a loudness of 0.125 gives it the full height; its
  // width never changes.
  const float s = rms * 4.0f + 0.5f;
  if (FxB) FxB->pixelInset = {origFxB.x, origFxB.y * s, origFxB.width, origFxB.height * s};
  // The glow colour and the effect layers respond to the part of k above 1. At k = 1.25 the glow
  // is a quarter of the way to GlowColB and the layers have an alpha of 0.25; below 1 their alpha
  // is not above zero.
  tint(Glow, Color::lerp(GlowColA, GlowColB, k - 1.0f));
  tint(FxA, {0.5f, 0.5f, 0.5f, k - 1.0f});
  tint(FxB, {0.5f, 0.5f, 0.5f, k - 1.0f});
}

// Here now counts from launch, not from tOffset as the logo's growth does. One second after launch
// the base alpha is 0.25; a loudness of 0.2 takes off 0.15 and leaves 0.1.
void QxLogoController::fadeLettering(float now, float rms) {
  // The lettering comes in from half a second after launch and dims while the jingle is loud.
  const Color c{0.5f, 0.5f, 0.5f, mathf::lerp(0.0f, 0.5f, now - 0.5f) - 0.75f * rms};
  tint(TypeA, c);
  tint(TypeB, c);
}

}  // namespace game::flow
