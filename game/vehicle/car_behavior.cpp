/*
 * Runs the player car's extras once a frame: it settles which controller is driving, shapes
 * throttle and shift points, then updates smoke, the stuck timer, lights, blinkers, the blob
 * shadow and the speed reports. start() looks up the sibling components and scene objects first,
 * because the set-up steps and every later update read those references and skip work where one is
 * empty. Collisions arrive separately and pass through a layer filter, the impact judge and a
 * short immunity before the mission hears of them. Blinking and immunity run as routines that talk
 * to the frame code through the blinking, blinker and immun flags.
 */
#include "game/vehicle/car_behavior.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/car_dynamics.h"
#include "game/data/io.h"
#include "game/vehicle/axis_car_controller.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/mission_events.h"
#include "game/vehicle/mobile_car_controller.h"
#include "game/world/car_glow.h"

namespace game::vehicle {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Time;
using engine::core::Vector3;
using engine::vehicle::CarController;

namespace {

constexpr float kStuckSeconds = 3.0f;
constexpr float kImmunitySeconds = 1.5f;
// Lit for 0.4 s and dark for 0.4 s, so one full blink takes 0.8 s.
constexpr float kBlinkHalfPeriod = 0.4f;
// Measured from the car's position; the lift is added to the ray's length as well as to its
// origin, so the reach below the car stays 20 m.
constexpr float kShadowRayLength = 20.0f;
// The car's position lies at road level: a ray starting there would start inside the ground.
constexpr float kShadowRayLift = 0.5f;
constexpr float kSlipping = 0.5f;  // m/s of mean rear slip that counts as skidding

}  // namespace

void CarBehavior::registerType() {
  using namespace engine::core;
  using DA = DriveAssistance;
  // The numbers repeat the enum's values in the header, so a change to one needs the same change
  // in the other.
  registerEnum<DA::UseMode>("CarBehavior/DriveAssistance/UseMode", {{"Off", 0}, {"ProfileA", 1}, {"ProfileB", 2}});
  registerStruct<DA::GearProfile>("CarBehavior/DriveAssistance/GearProfile")
      .field("name", &DA::GearProfile::name)
      .field("shiftDownRpm", &DA::GearProfile::shiftDownRpm)
      .field("shiftUpRpm", &DA::GearProfile::shiftUpRpm)
      .field("accelCurve", &DA::GearProfile::accelCurve);
  registerStruct<DA>("CarBehavior/DriveAssistance")
      .field("useMode", &DA::useMode)
      .field("gearProfileA", &DA::gearProfileA)
      .field("gearProfileB", &DA::gearProfileB)
      .field("gears", &DA::gears)
      .field("active", &DA::active);
  registerStruct<SkidSmoke>("CarBehavior/SkidSmoke")
      .field("enable", &SkidSmoke::enable)
      .field("minSlipTime", &SkidSmoke::minSlipTime)
      .field("RearLeft", &SkidSmoke::RearLeft)
      .field("RearRight", &SkidSmoke::RearRight);
  registerStruct<LightFx>("CarBehavior/LightFx")
      .field("brakeLights", &LightFx::brakeLights)
      .field("brakeGlow", &LightFx::brakeGlow)
      .field("reverseLights", &LightFx::reverseLights)
      .field("reverseGlow", &LightFx::reverseGlow)
      .field("blinkerLeft", &LightFx::blinkerLeft)
      .field("blinkerLeftGlow", &LightFx::blinkerLeftGlow)
      .field("blinkerRight", &LightFx::blinkerRight)
      .field("blinkerRightGlow", &LightFx::blinkerRightGlow)
      .field("headlights", &LightFx::headlights)
      .field("headlightGlow", &LightFx::headlightGlow)
      .field("blinkThreshold", &LightFx::blinkThreshold)
      .field("minTimeBeforeBlink", &LightFx::minTimeBeforeBlink)
      .field("shadow", &LightFx::shadow)
      .field("shadowDepth", &LightFx::shadowDepth);
  registerComponent<CarBehavior>("CarBehavior")
      .field("driveAssistance", &CarBehavior::driveAssistance)
      .field("skidSmoke", &CarBehavior::skidSmoke)
      .field("lightFx", &CarBehavior::lightFx)
      .field("slipTime", &CarBehavior::slipTime)
      .field("BlinkerSounds", &CarBehavior::BlinkerSounds)
      .field("timeBeforeBlink", &CarBehavior::timeBeforeBlink)
      .field("rpm", &CarBehavior::rpm)
      .field("absVelo", &CarBehavior::absVelo)
      .field("failTValue", &CarBehavior::failTValue)
      .field("blinker", &CarBehavior::blinker)
      .field("blinking", &CarBehavior::blinking)
      .field("glowVisible", &CarBehavior::glowVisible)
      .field("immun", &CarBehavior::immun)
      .field("overrideThrottle", &CarBehavior::overrideThrottle)
      .field("shadowHit", &CarBehavior::shadowHit)
      .field("body", &CarBehavior::body);
}

// Without dynamics the choice falls through to the mobile controller. The result can be null when
// the car lacks the chosen component, so callers test it. CarSoundController asks through here
// too, which keeps lights and sounds on the same driver.
CarController* CarBehavior::inputControllerOf(const engine::vehicle::CarDynamics* dynamics, const GameObject& car) {
  if (dynamics) {
    if (CarController* active = dynamics->activeController()) return active;
  }
  if (dynamics && dynamics->controller == engine::vehicle::ControllerSelection::Axis) {
    return car.getComponent<AxisCarController>();
  }
  return car.getComponent<MobileCarController>();
}

void CarBehavior::start() {
  // Has to come first: the blinker sound flag needs sound_, and the drive assistance needs the
  // gear count from drivetrain_.
  findReferences();
  BlinkerSounds = sound_ ? sound_->blinkerAudioIsUsable : false;
  if (lightFx.blinkerLeft && lightFx.blinkerRight) {
    setRenderer(lightFx.blinkerLeft, false);
    setRenderer(lightFx.blinkerRight, false);
  }
  // Only noted here; the first update does the switching.
  headlightsPending_ = static_cast<bool>(lightFx.headlights);
  setUpSkidSmoke();
  setUpDriveAssistance();
}

// The body, the mission logic and the camera are found by object name, so renaming "Body",
// "_logic" or "cam" in the scene silently turns off what depends on them.
void CarBehavior::findReferences() {
  drivetrain_ = getComponent<engine::vehicle::Drivetrain>();
  dynamics_ = getComponent<engine::vehicle::CarDynamics>();
  input_ = inputControllerOf(dynamics_.get(), gameObject());
  body = transform().find("Body");
  if (GameObject* logic = GameObject::find("_logic")) mission_ = logic->getComponent<MissionEvents>();
  sound_ = getComponent<CarSoundController>();
  axles_ = getComponent<engine::vehicle::Axles>();
  if (GameObject* cam = GameObject::find("cam")) camera_ = cam->getComponent<CameraController>();
}

void CarBehavior::setUpSkidSmoke() {
  bool both = skidSmoke.RearLeft && skidSmoke.RearRight;
  // Overwrites whatever was configured: smoke needs both emitters and a quality setting of 3 or
  // more.
  skidSmoke.enable = both && data::IO::Settings::Quality() > 2;
  if (skidSmoke.enable) {
    skidSmoke.RearLeft->enableEmission = false;
    skidSmoke.RearRight->enableEmission = false;
  } else if (both) {
    // The emitters are removed for good at low quality. smokeTyres() returns early while enable is
    // false, so it does not reach for them afterwards.
    engine::core::destroy(&skidSmoke.RearLeft->gameObject());
    engine::core::destroy(&skidSmoke.RearRight->gameObject());
  }
}

void CarBehavior::setUpDriveAssistance() {
  DriveAssistance& da = driveAssistance;
  // The -1 stands for a missing drivetrain: two empty profiles have size 0 and would match a count
  // of 0, but they can't match -1.
  int gearCount = drivetrain_ ? drivetrain_->gearCount() : -1;
  // Both profiles need one entry per gear, even though only one gets used, because the theme picks
  // between them below.
  da.active = static_cast<int>(da.gearProfileA.size()) == gearCount &&
              static_cast<int>(da.gearProfileB.size()) == gearCount && da.useMode != DriveAssistance::UseMode::Off;
  if (!da.active) {
    engine::core::Log::info("DriveAssistance disabled.");
    return;
  }
  bool second = data::IO::State::LoadTheme() == 1;
  // The configured mode matters only as on or off. Any mode but Off is replaced by the one
  // belonging to the loaded theme.
  da.useMode = second ? DriveAssistance::UseMode::ProfileB : DriveAssistance::UseMode::ProfileA;
  da.gears = second ? da.gearProfileB : da.gearProfileA;
}

void CarBehavior::update() {
  // Whoever drives the car this frame: the keys or the touch controls may have taken it.
  input_ = inputControllerOf(dynamics_.get(), gameObject());
  // The sprites reset their wanted intensity when they start, so the headlights come on once
  // every part of the car has started.
  if (headlightsPending_) {
    switchGlow(lightFx.headlightGlow, true);
    headlightsPending_ = false;
  }
  assistDriving();
  smokeTyres();
  checkStuck();
  // Set before the lights are updated, since lightWhile() and the blink routine read it when they
  // decide whether to light a glow.
  if (camera_) glowVisible = camera_->ViewMode == CameraController::ViewModes::Far;
  updateLights();
  updateTurning(steering());
  placeShadow();
  reportSpeed();
}

void CarBehavior::assistDriving() {
  const DriveAssistance& da = driveAssistance;
  engine::vehicle::Drivetrain* d = drivetrain_.get();
  if (!da.active || !d) return;
  int gear = d->gear();
  // A gear outside the table leaves the previous throttle and shift points in force.
  if (gear < 0 || gear >= static_cast<int>(da.gears.size())) return;
  const DriveAssistance::GearProfile& p = da.gears[static_cast<size_t>(gear)];
  // Engine speed as a share of the shift-up point: 3000 rpm with shiftUpRpm 6000 gives 0.5, which
  // is where the curve is read. A shift point of zero or less reads the curve at 0 and avoids the
  // division.
  rpm = p.shiftUpRpm > 0.0f ? d->rpm() / p.shiftUpRpm : 0.0f;
  overrideThrottle = p.accelCurve.evaluate(rpm);
  d->shiftUpRPM = p.shiftUpRpm;
  d->shiftDownRPM = p.shiftDownRpm;
}

void CarBehavior::smokeTyres() {
  if (!skidSmoke.enable || !axles_) return;
  const engine::vehicle::Axle& rear = axles_->rearAxle;
  float left = rear.leftWheel ? rear.leftWheel->slipSpeed() : 0.0f;
  float right = rear.rightWheel ? rear.rightWheel->slipSpeed() : 0.0f;
  // The mean of both rear wheels, a missing wheel counting as 0: 0.8 and 0.4 m/s give 0.6, which
  // is above kSlipping.
  float s = (left + right) * 0.5f;
  // A single frame without enough slip starts the count again, so smoke needs minSlipTime of
  // unbroken skidding.
  slipTime = s > kSlipping ? slipTime + Time::deltaTime() : 0.0f;
  for (const auto& emitter : {skidSmoke.RearLeft, skidSmoke.RearRight}) {
    if (!emitter) continue;
    emitter->emissionRate = s + 5.0f;
    emitter->enableEmission = slipTime > skidSmoke.minSlipTime;
  }
}

// Standing properly means three of the four wheels on the ground; anything less for long
// enough fails the mission, every frame it lasts.
void CarBehavior::checkStuck() {
  if (!axles_) return;
  int inContact = 0;
  for (const engine::vehicle::Wheel* w : axles_->allWheels()) inContact += w->onGround() ? 1 : 0;
  if (inContact >= 3) {
    failTValue = 0.0f;
    return;
  }
  // Counts on past the limit while the car stays stuck, which is why the mission is told again
  // each frame until three wheels touch down and reset it.
  failTValue += Time::deltaTime();
  if (failTValue > kStuckSeconds && mission_) mission_->carStuck();
}

void CarBehavior::updateLights() {
  bool braking = input_ && input_->brakeFlag();
  bool reversing = drivetrain_ && drivetrain_->gear() == 0;
  lightWhile(braking, lightFx.brakeLights, lightFx.brakeGlow);
  lightWhile(reversing, lightFx.reverseLights, lightFx.reverseGlow);
}

// A light's glow follows it on only in the chase view, but always goes off with it.
void CarBehavior::lightWhile(bool condition, const Ref<GameObject>& lights, const GlowList& glows) {
  if (!lights) return;
  // The renderer's own state serves as the memory of the last frame, so lamps and glows are
  // touched when the condition changes and not on every frame.
  bool on = rendererOn(lights);
  if (condition && !on) {
    setRenderer(lights, true);
    if (glowVisible) switchGlow(glows, true);
  } else if (!condition && on) {
    setRenderer(lights, false);
    switchGlow(glows, false);
  }
}

// Runs the timer that separates a real turn from a short steering correction, then starts the
// blink routine when the turn has lasted long enough.
void CarBehavior::updateTurning(float steering) {
  bool turning = beyondThreshold(steering);
  if (!turning) {
    // Letting the steering back inside the threshold loses the time gathered: 2 s of turning, a
    // moment straight and another 2 s do not reach the default 2.5 s.
    timeBeforeBlink = 0.0f;
  } else if (timeBeforeBlink < lightFx.minTimeBeforeBlink) {
    timeBeforeBlink += Time::deltaTime();
  }
  if (!lightFx.blinkerLeft || !lightFx.blinkerRight) return;
  blinker = turning;
  // The blinking flag stays true until the routine has ended, which keeps a second one from
  // running on the same lamps.
  if (blinker && !blinking && timeBeforeBlink >= lightFx.minTimeBeforeBlink) startRoutine(blink());
}

void CarBehavior::placeShadow() {
  if (!lightFx.shadow || !body) return;
  engine::physics::RaycastQuery query;
  query.origin = transform().position() + Vector3::up() * kShadowRayLift;
  query.direction = Vector3::down();
  query.maxDistance = kShadowRayLength + kShadowRayLift;
  // The ray starts within the car's own extent, so its colliders have to be left out or the shadow
  // could land on the car.
  query.ignoreBody = getComponent<engine::physics::Rigidbody>();
  auto hit = engine::physics::PhysicsWorld::current().raycast(query);
  // With no ground in reach the shadow and shadowHit keep their last values.
  if (!hit) return;
  shadowHit = *hit;
  Vector3 at = body->position();
  Vector3 tilt = body->eulerAngles();
  engine::core::Transform& shadow = lightFx.shadow->transform();
  // Follows the body sideways but takes its height from the ground, raised by shadowDepth so that
  // the two surfaces do not coincide.
  shadow.setPosition({at.x, hit->point.y + lightFx.shadowDepth, at.z});
  shadow.setLocalEulerAngles({-tilt.x, 0.0f, -tilt.z});
}

void CarBehavior::reportSpeed() {
  absVelo = drivetrain_ ? drivetrain_->speed() : 0.0f;
  // From metres a second to kilometres an hour: 10 m/s becomes 36. absVelo itself stays in metres
  // a second.
  float kmh = absVelo * 3.6f;
  if (camera_) {
    camera_->kmh = kmh;
    camera_->reverse = drivetrain_ && drivetrain_->gear() == 0;
  }
  if (mission_) mission_->carSpeed(kmh);
}

bool CarBehavior::costsNothing(const engine::physics::Collision& collision) {
  // A collision without an object can't be matched to a layer, so it counts as one that may cost a
  // life.
  if (!collision.gameObject) return false;
  int layer = collision.gameObject->layer();
  return layer == 10 || layer == 12;
}

// A life goes per impact: the judge lets a contact that goes on, or one that flickers while the
// car leans on a wall, cost nothing more.
void CarBehavior::onCollisionEnter(const engine::physics::Collision& collision) {
  if (costsNothing(collision)) return;
  // The judge is asked before immunity is looked at, so it also learns of contacts that begin
  // while the car is immune.
  const bool impact = impacts_.began(collision, engine::core::Time::time());
  if (immun || !impact) return;
  if (mission_) mission_->carCollided();
  immun = true;
  startRoutine(grandImmunity(kImmunitySeconds));
}

void CarBehavior::onCollisionExit(const engine::physics::Collision& collision) {
  // Uses the same filter as the enter side, so the judge is not told of the end of a contact it
  // never heard begin.
  if (!costsNothing(collision)) impacts_.ended(collision, engine::core::Time::time());
}

engine::core::Routine CarBehavior::grandImmunity(float duration) {
  co_await engine::core::waitSeconds(duration);
  immun = false;
}

// Plays the signal for one turn: the switch-on click, then lamp, glow and loop sound until the
// steering comes back, then the switch-off click. The side is fixed for the routine's whole life,
// so swinging over to the other side ends it, and a new one has to start for that side.
engine::core::Routine CarBehavior::blink() {
  blinking = true;
  bool sounds = BlinkerSounds && sound_;
  if (sounds) {
    Ref<engine::audio::AudioSource> on = sound_->blinker.On;
    if (on && !on->isPlaying()) on->play();
    // Lets the click finish before the loop takes over; without a clip the wait is 0 seconds.
    co_await engine::core::waitSeconds(on && on->clip ? on->clip->length() : 0.0f);
  }
  const float threshold = lightFx.blinkThreshold;
  // Read after the wait, so the side comes from the steering at that moment. If the wheel is
  // already back in the middle, no lamp is chosen and the first pass of the loop ends the routine.
  const float s = steering();
  const bool left = s < -threshold;
  const bool right = !left && s > threshold;
  Ref<GameObject> element = left ? lightFx.blinkerLeft : (right ? lightFx.blinkerRight : Ref<GameObject>());
  GlowList glows = left ? lightFx.blinkerLeftGlow : (right ? lightFx.blinkerRightGlow : GlowList{});
  for (;;) {
    float now = steering();
    // Checked once per 0.8 s cycle, always with the lamp dark, so the routine can't leave it lit,
    // but it may end up to one cycle after the steering returns.
    bool stillTurning = left ? (blinker && now < -threshold) : now > threshold;
    CarSoundController* sound = sounds ? sound_.get() : nullptr;
    if (!stillTurning) {
      if (sound) {
        if (sound->blinker.Loop && sound->blinker.Loop->isPlaying()) sound->blinker.Loop->stop();
        if (sound->blinker.Off && !sound->blinker.Off->isPlaying()) sound->blinker.Off->play();
      }
      blinking = false;
      co_return;
    }
    if (sound) {
      if (sound->blinker.On && sound->blinker.On->isPlaying()) sound->blinker.On->stop();
      if (sound->blinker.Loop && !sound->blinker.Loop->isPlaying()) sound->blinker.Loop->play();
    }
    setRenderer(element, true);
    // Going dark below is not tied to glowVisible, so a change of view in mid-blink does not leave
    // a glow burning.
    if (glowVisible) switchGlow(glows, true);
    co_await engine::core::waitSeconds(kBlinkHalfPeriod);
    setRenderer(element, false);
    switchGlow(glows, false);
    co_await engine::core::waitSeconds(kBlinkHalfPeriod);
  }
}

void CarBehavior::switchGlow(const GlowList& glows, bool on) {
  for (const Ref<world::CarGlow>& glow : glows) {
    if (glow) glow->setLit(on);
  }
}

// An empty reference or an object without a mesh renderer reads as off.
bool CarBehavior::rendererOn(const Ref<GameObject>& object) {
  auto* r = object ? object->getComponent<engine::render::MeshRenderer>() : nullptr;
  return r && r->enabled();
}

void CarBehavior::setRenderer(const Ref<GameObject>& object, bool on) {
  if (auto* r = object ? object->getComponent<engine::render::MeshRenderer>() : nullptr) r->setEnabled(on);
}

float CarBehavior::steering() const { return input_ ? input_->steering() : 0.0f; }

// Both limits are exclusive: with the default 0.6, steering of exactly 0.6 is not yet a turn.
bool CarBehavior::beyondThreshold(float steering) const {
  return steering < -lightFx.blinkThreshold || steering > lightFx.blinkThreshold;
}

}  // namespace game::vehicle
