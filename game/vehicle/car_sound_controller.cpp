/*
 * Turns the state of the car into sound. At the start the listed sources are silenced, the starter
 * clip plays, and the running loops fade in under its tail. From then on update() sets the brake
 * noise and arms the brake squeal, while fixedUpdate() recomputes engine, squeal, skid and wind
 * from engine speed, throttle and road speed. The two share carController, refreshed in update(),
 * and the squeal's charge, which update() sets and the squeal itself uses up. Collision callbacks
 * drive the crash and scrape sounds on their own.
 */
#include "game/vehicle/car_sound_controller.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/vehicle/car_behavior.h"

namespace game::vehicle {

using engine::audio::AudioSource;
using engine::core::Time;
using engine::core::Vector3;
namespace mathf = engine::core::mathf;

namespace {

constexpr float kSquealCharge = 4.5f;    // m/s the car must reach before a stop may squeal
constexpr float kSquealMinSpeed = 0.45f;  // m/s
constexpr float kSquealFade = 0.5f;       // volume per second
constexpr float kTurboThrottle = 0.85f;
// Applied to the slip of all wheels added together: 40 m/s in total gives a volume of 0.0775.
constexpr float kSkidScale = 0.25f * 0.00775f;
// Volumes up to this become 0, which with the scale above means a total slip below about 5.2 m/s
// is not heard.
constexpr float kSkidSilence = 0.01f;

// The mean keeps its sign, so callers that want loudness take the absolute value. No axles or no
// wheels gives 0 and avoids dividing by zero.
float meanTyreSpeed(const engine::vehicle::Axles* axles) {
  if (!axles) return 0.0f;
  auto wheels = axles->allWheels();
  if (wheels.empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto* w : wheels) sum += w->tyreSpeed();
  return sum / static_cast<float>(wheels.size());
}

// How squarely the impact met the surface: 1 head-on, 0 grazing.
float headOn(const engine::physics::Collision& c) {
  // Reads only the first contact, so the list must not be empty. The absolute value makes the
  // direction of the normal irrelevant.
  return std::fabs(Vector3::dot(c.relativeVelocity.normalized(), c.contacts.front().normal));
}

}  // namespace

void CarSoundController::registerType() {
  using namespace engine::core;
  registerStruct<CarAudio>("CarSoundController/CarAudio")
      .field("source", &CarAudio::source)
      .field("clip", &CarAudio::clip)
      .field("volume", &CarAudio::volume)
      .field("pitch", &CarAudio::pitch);
  registerEnum<EngineBlending::Type>("CarSoundController/EngineBlending/Type",
                                     {{"None", 0}, {"OnlyInReverse", 1}, {"Transmission", 2}, {"TurboInjection", 3}});
  registerStruct<EngineBlending>("CarSoundController/EngineBlending")
      .field("type", &EngineBlending::type)
      .field("source", &EngineBlending::source)
      .field("clip", &EngineBlending::clip)
      .field("volume", &EngineBlending::volume)
      .field("pitch", &EngineBlending::pitch);
  registerStruct<BlinkAudio>("CarSoundController/BlinkAudio")
      .field("On", &BlinkAudio::On)
      .field("Off", &BlinkAudio::Off)
      .field("Loop", &BlinkAudio::Loop);
  registerComponent<CarSoundController>("CarSoundController")
      .field("Throttle", &CarSoundController::Throttle)
      .field("loudThrottle", &CarSoundController::loudThrottle)
      .field("usingMinPitch", &CarSoundController::usingMinPitch)
      .field("loudThrottleMinVolume", &CarSoundController::loudThrottleMinVolume)
      .field("ThrottleMinPitch", &CarSoundController::ThrottleMinPitch)
      .field("Idle", &CarSoundController::Idle)
      .field("loudIdle", &CarSoundController::loudIdle)
      .field("usingIdleMinPitch", &CarSoundController::usingIdleMinPitch)
      .field("loudIdleMinVolume", &CarSoundController::loudIdleMinVolume)
      .field("IdleMinPitch", &CarSoundController::IdleMinPitch)
      .field("EngineBlend", &CarSoundController::EngineBlend)
      .field("StartEngine", &CarSoundController::StartEngine)
      .field("BlendFactor", &CarSoundController::BlendFactor)
      .field("Brake", &CarSoundController::Brake)
      .field("BrakeSplitFx", &CarSoundController::BrakeSplitFx)
      .field("Skid", &CarSoundController::Skid)
      .field("CrashFast", &CarSoundController::CrashFast)
      .field("CrashSlow", &CarSoundController::CrashSlow)
      .field("Scrape", &CarSoundController::Scrape)
      .field("Wind", &CarSoundController::Wind)
      .field("blinker", &CarSoundController::blinker)
      .field("blinkerAudioIsUsable", &CarSoundController::blinkerAudioIsUsable)
      .field("carController", &CarSoundController::carController)
      .field("allSources", &CarSoundController::allSources);
}

void CarSoundController::start() {
  // References come first, then the sources are loaded and silenced, and only then may the starter
  // routine unmute and play them.
  findReferences();
  prepareSources();
  startRoutine(startingDelay());
}

void CarSoundController::findReferences() {
  dynamics_ = getComponent<engine::vehicle::CarDynamics>();
  carController = CarBehavior::inputControllerOf(dynamics_.get(), gameObject());
  drivetrain_ = getComponent<engine::vehicle::Drivetrain>();
  axles_ = getComponent<engine::vehicle::Axles>();
  behavior_ = getComponent<CarBehavior>();
}

void CarSoundController::prepareSources() {
  loudThrottleMinVolume = mathf::clamp01(loudThrottleMinVolume);
  if (BrakeSplitFx.source) BrakeSplitFx.source->volume = 0.0f;
  // Copies the configured clip, volume and pitch onto each source. The loops below use the
  // configured values as scale factors and overwrite those on the source.
  for (const CarAudio* audio : {&Throttle, &Idle, &StartEngine, &Brake, &BrakeSplitFx, &Skid, &CrashFast, &CrashSlow,
                                &Scrape, &Wind}) {
    give(*audio);
  }
  if (EngineBlend.type != EngineBlending::Type::None) {
    if (AudioSource* s = EngineBlend.source.get()) {
      s->clip = EngineBlend.clip;
      s->volume = EngineBlend.volume;
      s->pitch = EngineBlend.pitch;
    }
  } else if (EngineBlend.source) {
    // With no engine layer chosen, its source has no use and is removed.
    engine::core::destroy(EngineBlend.source.get());
  }
  for (const auto& source : allSources) {
    if (!source) continue;
    // Muted as well as stopped, so a source that something starts during the starter clip stays
    // unheard until startingDelay() unmutes it.
    source->mute = true;
    source->stop();
  }
}

void CarSoundController::give(const CarAudio& audio) {
  AudioSource* s = audio.source.get();
  if (!s) return;
  s->clip = audio.clip;
  s->volume = audio.volume;
  s->pitch = audio.pitch;
}

engine::core::Routine CarSoundController::startingDelay() {
  float length = 0.0f;
  if (AudioSource* s = StartEngine.source.get()) {
    if (!s->isPlaying()) {
      // prepareSources() may have muted this source along with the others, so it is unmuted ahead
      // of them.
      s->mute = false;
      s->play();
    }
    if (s->clip) length = s->clip->length();
  }
  // BlendFactor is the share of the starter clip that overlaps the engine: a 2 s clip with 0.25
  // waits 1.5 s, and the loops run under its last 0.5 s. Without a clip there is no wait to speak
  // of.
  co_await engine::core::waitSeconds(length - length * BlendFactor);
  for (const auto& source : allSources) {
    if (source) source->mute = false;
  }
  for (const CarAudio* audio : {&Throttle, &Idle, &Brake, &Skid}) {
    if (audio->source) audio->source->play();
  }
  if (EngineBlend.type != EngineBlending::Type::None && EngineBlend.source) EngineBlend.source->play();
  while (StartEngine.source && StartEngine.source->isPlaying()) co_await engine::core::endOfFrame();
  // The starter is needed once, so its source goes as soon as it has played out.
  if (StartEngine.source) engine::core::destroy(StartEngine.source.get());
}

void CarSoundController::update() {
  // The brake and turbo sounds follow whoever drives the car this frame.
  carController = CarBehavior::inputControllerOf(dynamics_.get(), gameObject());
  if (Brake.source && carController) {
    // Brake pedal times tyre speed, full at a product of 10: pedal 1 at 5 m/s gives half of
    // Brake.volume. The absolute value lets braking in reverse sound the same.
    float noise = carController->brake() * std::fabs(meanTyreSpeed(axles_.get())) * 0.1f;
    Brake.source->volume = mathf::clamp01(noise) * Brake.volume;
  }
  // Arms the squeal. It stays armed until a squeal fades, so the car may slow down well below this
  // speed first.
  if (drivetrain_ && drivetrain_->speed() >= kSquealCharge) brakeSplitCharged_ = true;
}

void CarSoundController::fixedUpdate() {
  const engine::vehicle::Drivetrain* d = drivetrain_.get();
  // engineLayer() and skid() use drivetrain_ without a test of their own and rely on this return.
  if (!d) return;
  // Engine speed as a share of its maximum; a maximum that is not set gives 0 instead of a
  // division by zero.
  float r = d->maxRPM > 0.0f ? d->rpm() / d->maxRPM : 0.0f;
  float t = d->throttle();
  float dt = Time::deltaTime();
  idleLoop(r, t);
  throttleLoop(r, t);
  engineLayer(r, t, dt);
  brakeSqueal(d->speed(), dt);
  skid();
  wind(d->speed());
}

void CarSoundController::idleLoop(float r, float t) {
  AudioSource* s = Idle.source.get();
  if (!s) return;
  // Loud at high engine speed with the pedal released: r 0.5 and t 0.2 at volume 1 give 0.4, and
  // full throttle gives 0.
  float volume = mathf::clamp01(r * (1.0f - t) * Idle.volume);
  if (loudIdle) volume = std::max(volume, loudIdleMinVolume);
  s->volume = volume;
  // With a minimum set, the pitch runs from IdleMinPitch at r 0 to Idle.pitch at r 1; otherwise it
  // starts at 0.5 and rises with r.
  s->pitch = usingIdleMinPitch ? mathf::clamp(IdleMinPitch + r * (Idle.pitch - IdleMinPitch), IdleMinPitch, 5.0f)
                               : r * Idle.pitch + 0.5f;
}

void CarSoundController::throttleLoop(float r, float t) {
  AudioSource* s = Throttle.source.get();
  if (!s) return;
  // The second term keeps a fifth of the sound when the pedal is up: at r 0.5 and volume 1, full
  // throttle gives 0.6 and none gives 0.1.
  float volume = r * t * Throttle.volume + r * Throttle.volume * 0.2f;
  s->volume = mathf::clamp(volume, loudThrottle ? loudThrottleMinVolume : 0.0f, 1.0f);
  s->pitch = usingMinPitch
                 ? mathf::clamp(ThrottleMinPitch + r * (Throttle.pitch - ThrottleMinPitch), ThrottleMinPitch, 4.0f)
                 : r * Throttle.pitch + 0.5f;
}

void CarSoundController::engineLayer(float r, float t, float dt) {
  AudioSource* s = EngineBlend.source.get();
  if (!s) return;
  const float v = EngineBlend.volume;
  // The same mix as the throttle loop, so the reverse and transmission layers rise and fall with
  // it.
  const float underLoad = mathf::clamp01(r * t * v + r * v * 0.2f);
  using Type = EngineBlending::Type;
  switch (EngineBlend.type) {
    case Type::OnlyInReverse: {
      bool reversing = drivetrain_->gear() == 0;
      s->volume = reversing ? underLoad : 0.0f;
      s->pitch = reversing ? r * EngineBlend.pitch + 0.5f : 0.0f;
      break;
    }
    case Type::Transmission:
      s->volume = underLoad;
      s->pitch = r * EngineBlend.pitch + 0.5f;
      break;
    case Type::TurboInjection: {
      // overrideThrottle is what CarBehavior read from the gear's curve, so the turbo depends on
      // the drive assistance as well as on the pedal.
      bool boost = carController && carController->acceleratorFlag() && behavior_ &&
                   behavior_->overrideThrottle > kTurboThrottle;
      // Gear 0 is reverse and 1 neutral, so 3 is second gear: full volume from there up, a faint
      // 0.2 below.
      float target = boost ? (drivetrain_->gear() >= 3 ? v : 0.2f) : 0.0f;
      // Closes a part of the gap each step, 4% at a step of 0.02 s, so the turbo swells and dies
      // away instead of switching.
      s->volume = mathf::lerp(s->volume, target, 2.0f * dt);
      float maxTorque = drivetrain_->maxTorque;
      // Torque raises the pitch by up to half a step of r: at half of maxTorque it adds 0.25 to r.
      float load = maxTorque != 0.0f ? drivetrain_->torque() / maxTorque : 0.0f;
      s->pitch = (r + load * 0.5f) * EngineBlend.pitch;
      break;
    }
    case Type::None: break;
  }
}

// The squeal is loudest just before the car stops and falls silent from 8 m/s up.
void CarSoundController::brakeSqueal(float speed, float dt) {
  AudioSource* s = BrakeSplitFx.source.get();
  if (!s) return;
  bool braking = carController && carController->brakeFlag();
  // Needs all three: still rolling, armed by an earlier speed of 4.5 m/s, and the brake held.
  if (speed > kSquealMinSpeed && brakeSplitCharged_ && braking) {
    if (!s->isPlaying()) s->play();
    // At 4 m/s this gives 0.25, and near standstill almost 0.5.
    s->volume = mathf::clamp(0.5f - 0.0625f * speed, -1.0f, 0.5f);
    // The lower limit holds the pitch at 1.25 from 3.75 m/s down.
    s->pitch = mathf::clamp(speed / 5.0f + 0.5f, 1.25f, 2.5f);
  } else if (s->volume > 0.0f) {
    s->volume -= kSquealFade * dt;
    // Spent as soon as the fade begins, so the next squeal needs the car to reach 4.5 m/s again.
    // Once silent, this branch is skipped and a new charge can last until the next stop.
    brakeSplitCharged_ = false;
  }
}

void CarSoundController::skid() {
  AudioSource* s = Skid.source.get();
  if (!s || !axles_ || drivetrain_->gear() <= 0) return;
  float slip = 0.0f;
  for (const auto* w : axles_->allWheels()) slip += w->slipSpeed();
  float volume = mathf::clamp(slip * kSkidScale, 0.0f, Skid.volume);
  s->volume = volume <= kSkidSilence ? 0.0f : volume;
  s->pitch = Skid.pitch;
}

void CarSoundController::wind(float speed) {
  // At volume 1, 50 m/s gives 0.5.
  if (AudioSource* s = Wind.source.get()) s->volume = mathf::clamp01(speed * Wind.volume * 0.01f);
}

void CarSoundController::onCollisionEnter(const engine::physics::Collision& collision) {
  // headOn() below reads the first contact.
  if (collision.contacts.empty()) return;
  const engine::physics::Collider* own = collision.contacts.front().thisCollider;
  // Wheels touch the ground in normal driving, so their contacts must not sound like crashes.
  if (own && own->gameObject().layer() == engine::core::Layers::nameToLayer("Wheel")) return;
  // Speed counts fully from 10 m/s, and the angle fully from 0.7 squareness. So 5 m/s head-on
  // gives 0.5, and 10 m/s at a pure graze gives 0.3.
  volumeFactor_ = mathf::clamp01(collision.relativeVelocity.magnitude() * 0.1f) * mathf::clamp01(headOn(collision) + 0.3f);
  // Reserved for hard, square hits; the slow crash below plays with it, not instead of it. A sound
  // still playing is not restarted.
  if (AudioSource* s = CrashFast.source.get(); s && volumeFactor_ > 0.9f && !s->isPlaying()) {
    s->volume = mathf::clamp01(volumeFactor_ * CrashFast.volume);
    s->play();
  }
  if (AudioSource* s = CrashSlow.source.get(); s && !s->isPlaying()) {
    s->volume = mathf::clamp01(volumeFactor_ * CrashSlow.volume);
    s->play();
  }
  if (AudioSource* s = Scrape.source.get(); s && !s->isPlaying()) {
    s->volume = scrapeVolume(collision, 1.0f);
    // One pass for a brief touch; onCollisionStay() turns the loop on if the contact lasts.
    s->loop = false;
    s->play();
  }
}

void CarSoundController::onCollisionStay(const engine::physics::Collision& collision) {
  AudioSource* s = Scrape.source.get();
  if (!s) return;
  // The divisor of 10 makes a lasting scrape quieter than the first touch: 2 m/s, half grazing, at
  // volume 1 gives 0.1 here and 1 on entry.
  s->volume = scrapeVolume(collision, 10.0f);
  s->loop = true;
  if (!s->isPlaying()) s->play();
}

void CarSoundController::onCollisionExit(const engine::physics::Collision&) {
  AudioSource* s = Scrape.source.get();
  if (!s) return;
  s->volume = 0.0f;
  // The clip runs out unheard rather than being cut off.
  s->loop = false;
}

// Grazing contacts scrape, head-on ones do not.
float CarSoundController::scrapeVolume(const engine::physics::Collision& collision, float divisor) const {
  // Tests for contacts itself because onCollisionStay() does not; without any, the scrape is
  // silent.
  float grazing = collision.contacts.empty() ? 0.0f : 1.0f - headOn(collision);
  return mathf::clamp01(collision.relativeVelocity.magnitude() / divisor * grazing * Scrape.volume);
}

}  // namespace game::vehicle
