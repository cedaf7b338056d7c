#include "game/traffic/npc_light_fx.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_simple_controller.h"

namespace game::traffic {

using EngineState = NpcCarSound::EngineState;
using Contact = NpcSimpleController::ContactCollection;
using engine::core::waitSeconds;

void NpcLightFx::registerType() {
  using namespace engine::core;
  registerStruct<LightEffect>("NpcLightFx/LightEffect")
      .field("mesh", &LightEffect::mesh)
      .field("glowColor", &LightEffect::glowColor)
      .field("glowSharedMaterial", &LightEffect::glowSharedMaterial)
      .field("fadeSpeed", &LightEffect::fadeSpeed)
      .field("isOn", &LightEffect::isOn);
  registerComponent<NpcLightFx>("NpcLightFx")
      .field("Brake", &NpcLightFx::Brake)
      .field("Reverse", &NpcLightFx::Reverse)
      .field("BlinkerLeft", &NpcLightFx::BlinkerLeft)
      .field("BlinkerRight", &NpcLightFx::BlinkerRight)
      .field("Headlight", &NpcLightFx::Headlight)
      .field("IgnationModulation", &NpcLightFx::IgnationModulation)
      .field("ShutdownModulation", &NpcLightFx::ShutdownModulation)
      .field("Shadow", &NpcLightFx::Shadow)
      .field("overrideBlinkLeft", &NpcLightFx::overrideBlinkLeft)
      .field("overrideBlinkRight", &NpcLightFx::overrideBlinkRight);
}

void NpcLightFx::show(LightEffect& light, bool on) {
  if (light.mesh) light.mesh->setActive(on);
  light.isOn = on;
}

void NpcLightFx::start() {
  controller_ = getComponent<NpcCarController>();
  sound_ = getComponent<NpcCarSound>();
  driver_ = getComponent<NpcSimpleController>();
  for (LightEffect* l : {&Brake, &Reverse, &BlinkerLeft, &BlinkerRight, &Headlight}) {
    l->isOn = l->mesh && l->mesh->activeSelf();
  }
}

void NpcLightFx::update() {
  if (driver_ && driver_->contacted) {
    bool blinking = driver_->onContact == Contact::HoldBlink || driver_->onContact == Contact::ParkBlink;
    if (blinking && !hazardStarted_) {
      hazardStarted_ = true;
      startRoutine(hazardLight(driver_->onContact == Contact::ParkBlink));
    }
    return;
  }
  EngineState state = sound_ ? sound_->engineState : EngineState::Undifined;
  switch (state) {
    case EngineState::Run: whileRunning(); break;
    case EngineState::Start:
      if (!startingUp_) startRoutine(startLights());
      break;
    case EngineState::Stop:
      if (startingUp_) startRoutine(lightsOff());
      break;
    case EngineState::Off:
    case EngineState::Undifined:
      for (LightEffect* l : {&Brake, &Reverse, &BlinkerLeft, &BlinkerRight, &Headlight}) {
        if (l->isOn) {
          for (LightEffect* m : {&Brake, &Reverse, &BlinkerLeft, &BlinkerRight, &Headlight}) show(*m, false);
          break;
        }
      }
      break;
  }
}

void NpcLightFx::whileRunning() {
  float brake = controller_ ? controller_->brake() : 0.0f;
  float steering = controller_ ? controller_->steering() : 0.0f;
  show(Brake, brake > 0.2f);
  show(Reverse, driver_ && driver_->task == NpcSimpleController::TaskCollection::DriveRvs);
  show(Headlight, true);
  if (!overrideBlinkLeft && !overrideBlinkRight) {
    if (std::fabs(steering) > blinkTreshold_) {
      timeBeforeBlink_ += engine::core::Time::deltaTime();
    } else {
      timeBeforeBlink_ = 0.0f;
    }
    if (timeBeforeBlink_ <= timeBeforeBlinkTeshold_) return;
  }
  if (!alreadyBlinking_) startRoutine(blink());
}

void NpcLightFx::restoreTints() {
  if (Brake.glowSharedMaterial) Brake.glowSharedMaterial->setColor("_TintColor", Brake.glowColor);
  if (Headlight.glowSharedMaterial) Headlight.glowSharedMaterial->setColor("_TintColor", Headlight.glowColor);
}

// The glow follows the curve over the first second of the sound's playback.
engine::core::Routine NpcLightFx::modulate(engine::core::Ref<engine::audio::AudioSource> sound,
                                          const engine::core::AnimationCurve& curve) {
  float t = 0.0f;
  while (t < 1.0f && sound) {
    float length = sound->clip ? sound->clip->length() : 0.0f;
    t = sound->time() + (length > 0.0f ? 0.001f / length : 1.0f);
    float m = curve.evaluate(t);
    auto tint = [m](LightEffect& l) {
      if (!l.glowSharedMaterial) return;
      l.glowSharedMaterial->setColor("_TintColor", {l.glowColor.r * m, l.glowColor.g * m, l.glowColor.b * m, 0.5f});
    };
    tint(Brake);
    tint(Headlight);
    co_await engine::core::endOfFrame();
  }
  restoreTints();
}

engine::core::Routine NpcLightFx::startLights() {
  startingUp_ = true;
  show(Brake, true);
  show(Headlight, true);
  show(Reverse, false);
  show(BlinkerLeft, false);
  show(BlinkerRight, false);
  co_await modulate(sound_ ? sound_->StartEngine.source : nullptr, IgnationModulation);
  restoreTints();
}

engine::core::Routine NpcLightFx::lightsOff() {
  startingUp_ = false;
  show(Brake, true);
  show(Headlight, true);
  show(Reverse, false);
  timeBeforeBlink_ = 0.0f;
  co_await modulate(sound_ ? sound_->StopEngine.source : nullptr, ShutdownModulation);
  show(Brake, false);
  show(Headlight, false);
  restoreTints();
}

engine::core::Routine NpcLightFx::blink() {
  alreadyBlinking_ = true;
  if (overrideBlinkLeft || overrideBlinkRight) {
    LightEffect& side = overrideBlinkLeft ? BlinkerLeft : BlinkerRight;
    while (overrideBlinkLeft || overrideBlinkRight) {
      show(side, true);
      co_await waitSeconds(kBlinkPeriodHalf);
      show(side, false);
      co_await waitSeconds(kBlinkPeriodHalf);
    }
  } else {
    float steering = controller_ ? controller_->steering() : 0.0f;
    LightEffect& side = steering < -blinkTreshold_ ? BlinkerLeft : BlinkerRight;
    while (timeBeforeBlink_ > timeBeforeBlinkTeshold_) {
      show(side, true);
      co_await waitSeconds(kBlinkPeriodHalf);
      show(side, false);
      co_await waitSeconds(kBlinkPeriodHalf);
    }
  }
  alreadyBlinking_ = false;
}

engine::core::Routine NpcLightFx::hazardLight(bool parking) {
  show(Brake, true);
  show(Headlight, true);
  show(Reverse, false);
  timeBeforeBlink_ = 0.0f;
  if (parking) co_await modulate(sound_ ? sound_->StopEngine.source : nullptr, ShutdownModulation);
  show(Brake, false);
  show(Headlight, false);
  restoreTints();
  while (hazardStarted_) {
    show(BlinkerLeft, true);
    show(BlinkerRight, true);
    co_await waitSeconds(kBlinkPeriodHalf);
    show(BlinkerLeft, false);
    show(BlinkerRight, false);
    co_await waitSeconds(kBlinkPeriodHalf);
  }
}

}  // namespace game::traffic
