/*
 * Checks how a car's sounds follow the engine, the brakes, the speed and collisions. The fixture
 * builds a car whose brake pedal the test controls, and hands the sound controller sources with
 * silent clips of known length, so the tests read play state, volume and pitch. The engine, brake
 * and wind tests step frames, while the collision tests call the controller's callbacks directly
 * with hand-made contacts. The first test watches the start sound itself; the others run 1.5
 * seconds first to get past it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/vehicle/drivetrain.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::core::GameObject;
using engine::core::Vector3;
using game::vehicle::CarSoundController;

// One channel at 8000 samples a second, so one second gives 8000 zero samples. The length is what
// matters, as it decides when a sound that does not loop ends.
std::shared_ptr<AudioClip> silence(float seconds) {
  return AudioClip::create("silence", std::vector<float>(static_cast<size_t>(seconds * 8000.0f), 0.0f), 1, 8000);
}

// Holds the brake pedal on demand, as the touch controls would.
class Pedal : public engine::vehicle::CarController {
 public:
  float brake = 0.0f;
  InputKind inputKind() const override { return InputKind::Mobile; }
  // Zeroes the float inputs other than the brake and leaves the last argument as the caller passed
  // it.
  void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int&) override {
    t = s = h = c = 0.0f;
    b = brake;
    e = false;
  }
};

class CarSoundTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    ground();
    car = makeCar();
    drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
    pedal = car->addComponent<Pedal>();
    car->addComponent<game::vehicle::CarBehavior>();
    sound = car->addComponent<CarSoundController>();
    for (auto* audio : {&sound->Throttle, &sound->Idle, &sound->Brake, &sound->Skid, &sound->Wind}) give(*audio, 2.0f, true);
    for (auto* audio : {&sound->BrakeSplitFx, &sound->CrashFast, &sound->CrashSlow, &sound->Scrape}) give(*audio, 1.0f, false);
    // The start sound lasts one second, which fixes the times in the first test: a fifth of it is
    // left at 0.8 seconds.
    give(sound->StartEngine, 1.0f, false);
  }

  // Gives the sound a source on an object of its own. With playOnAwake off, a playing source means
  // that the controller started it.
  void give(CarSoundController::CarAudio& audio, float seconds, bool loop) {
    auto* source = GameObject::create("speaker")->addComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    audio.source = source;
    audio.clip = silence(seconds);
    sound->allSources.push_back(source);
  }

  // A contact of the car's body (or of a wheel) with the ground ahead, met at `speed`.
  engine::physics::Collision impact(float speed, Vector3 normal = {0, 0, -1}, const char* own = "Body") {
    engine::physics::Collision c;
    engine::physics::ContactPoint p;
    p.normal = normal;
    // The car's own collider is what tells a body contact from a wheel contact, so `own` has to
    // name a child of the car that has a collider.
    p.thisCollider = car->transform().find(own)->gameObject().getComponent<engine::physics::Collider>();
    c.contacts.push_back(p);
    // The motion is along z. The default normal therefore makes a head-on hit, and a normal along
    // x makes a pure graze.
    c.relativeVelocity = {0, 0, speed};
    return c;
  }

  GameObject* car = nullptr;
  engine::vehicle::Drivetrain* drivetrain = nullptr;
  Pedal* pedal = nullptr;
  CarSoundController* sound = nullptr;
};

TEST_F(CarSoundTest, TheEngineLoopsStartWhenAFifthOfTheStartSoundIsLeft) {
  step(1);
  EXPECT_TRUE(sound->StartEngine.source->isPlaying());
  EXPECT_FALSE(sound->StartEngine.source->mute);
  EXPECT_TRUE(sound->Idle.source->mute);
  EXPECT_FALSE(sound->Idle.source->isPlaying());
  // One frame plus 0.75 seconds is still short of 0.8 seconds; the next 0.1 seconds cross it.
  runFor(0.75f);
  EXPECT_FALSE(sound->Idle.source->isPlaying());
  runFor(0.1f);
  for (auto* audio : {&sound->Throttle, &sound->Idle, &sound->Brake, &sound->Skid}) {
    EXPECT_TRUE(audio->source->isPlaying());
    EXPECT_FALSE(audio->source->mute);
  }
  EXPECT_FALSE(sound->Wind.source->isPlaying());  // the wind is not started
  runFor(0.3f);
  EXPECT_FALSE(sound->StartEngine.source);  // gone once it has played
}

TEST_F(CarSoundTest, EngineLoopsFollowEngineSpeedAndThrottle) {
  runFor(1.5f);
  ASSERT_EQ(drivetrain->gear(), 1);
  ASSERT_FLOAT_EQ(drivetrain->throttle(), 0.0f);
  drivetrain->maxRPM = 2.0f * drivetrain->rpm();  // r = 0.5 at idle
  step(3);
  float r = drivetrain->rpm() / drivetrain->maxRPM;
  ASSERT_NEAR(r, 0.5f, 1e-3f);
  EXPECT_NEAR(sound->Idle.source->volume, 0.5f, 1e-3f);
  EXPECT_NEAR(sound->Throttle.source->volume, 0.1f, 1e-3f);
  EXPECT_NEAR(sound->Idle.source->pitch, 1.0f, 1e-3f);
  EXPECT_NEAR(sound->Throttle.source->pitch, 1.0f, 1e-3f);
  // The loud and minimum-pitch variants.
  sound->loudIdle = sound->loudThrottle = true;
  // Both minimums lie above the volumes measured before (0.5 and 0.1), so the minimums are what
  // the sources must now show.
  sound->loudIdleMinVolume = 0.7f;
  sound->loudThrottleMinVolume = 0.6f;
  sound->usingIdleMinPitch = sound->usingMinPitch = true;
  sound->IdleMinPitch = 0.8f;
  sound->ThrottleMinPitch = 0.6f;
  sound->Idle.pitch = 2.0f;
  sound->Throttle.pitch = 3.0f;
  step(3);
  EXPECT_NEAR(sound->Idle.source->volume, 0.7f, 1e-3f);
  EXPECT_NEAR(sound->Throttle.source->volume, 0.6f, 1e-3f);
  // The pitch runs from the minimum to the sound's own pitch with r. At r = 0.5 idle gives 0.8 +
  // 0.5 * (2.0 - 0.8) = 1.4, and throttle gives 0.6 + 0.5 * (3.0 - 0.6) = 1.8.
  EXPECT_NEAR(sound->Idle.source->pitch, 0.8f + 0.5f * 1.2f, 1e-3f);
  EXPECT_NEAR(sound->Throttle.source->pitch, 0.6f + 0.5f * 2.4f, 1e-3f);
}

TEST_F(CarSoundTest, HardImpactsPlayBothCrashSoundsAndLightOnesOnlyTheSlowOne) {
  runFor(1.5f);
  struct Case { float speed; float factor; bool fast; };
  for (Case k : {Case{10.0f, 1.0f, true}, {5.0f, 0.5f, false}}) {
    // No frame runs between the cases, so without this the sounds of the first hit would still be
    // playing in the second.
    for (auto* audio : {&sound->CrashFast, &sound->CrashSlow, &sound->Scrape}) audio->source->stop();
    sound->onCollisionEnter(impact(k.speed));
    EXPECT_NEAR(sound->volumeFactor(), k.factor, 1e-5f) << k.speed;
    EXPECT_EQ(sound->CrashFast.source->isPlaying(), k.fast) << k.speed;
    EXPECT_TRUE(sound->CrashSlow.source->isPlaying());
    EXPECT_NEAR(sound->CrashSlow.source->volume, k.factor, 1e-5f);
    EXPECT_TRUE(sound->Scrape.source->isPlaying());  // head-on: it scrapes at no volume
    EXPECT_NEAR(sound->Scrape.source->volume, 0.0f, 1e-5f);
    EXPECT_FALSE(sound->Scrape.source->loop);
  }
}

TEST_F(CarSoundTest, GrazingContactsScrapeAndWheelContactsAreSilent) {
  runFor(1.5f);
  sound->onCollisionEnter(impact(4.0f, {1, 0, 0}));  // along a wall
  // A speed of 4 gives 0.4, as 10 gives 1 in the head-on case, and the graze scales that by 0.3 to
  // 0.12.
  EXPECT_NEAR(sound->volumeFactor(), 0.4f * 0.3f, 1e-5f);
  EXPECT_NEAR(sound->Scrape.source->volume, 1.0f, 1e-5f);
  // Entering scrapes once at full volume; staying turns the scrape into a loop whose volume
  // follows the speed, here 4 / 10. Leaving silences it and ends the loop.
  sound->onCollisionStay(impact(4.0f, {1, 0, 0}));
  EXPECT_NEAR(sound->Scrape.source->volume, 0.4f, 1e-5f);
  EXPECT_TRUE(sound->Scrape.source->loop);
  sound->onCollisionExit(engine::physics::Collision{});
  EXPECT_FLOAT_EQ(sound->Scrape.source->volume, 0.0f);
  EXPECT_FALSE(sound->Scrape.source->loop);
  for (auto* audio : {&sound->CrashFast, &sound->CrashSlow, &sound->Scrape}) audio->source->stop();
  // The same speed on the body plays both crash sounds, so silence here comes from the wheel's
  // collider.
  sound->onCollisionEnter(impact(10.0f, {0, 0, -1}, "WheelFL"));
  sound->onCollisionEnter(engine::physics::Collision{});  // no contact points
  for (auto* audio : {&sound->CrashFast, &sound->CrashSlow, &sound->Scrape}) EXPECT_FALSE(audio->source->isPlaying());
}

TEST_F(CarSoundTest, TheBrakeSquealsOnlyAfterTheCarHasBeenFast) {
  runFor(1.5f);
  auto* body = car->getComponent<engine::physics::Rigidbody>();
  auto* squeal = sound->BrakeSplitFx.source.get();
  body->wakeUp();
  // 4 is too slow to arm the squeal and the 6 used below is enough, so the limit lies between
  // them.
  body->setVelocity({0, 0, 4.0f});
  pedal->brake = 1.0f;
  for (int frame = 0; frame < 120; ++frame) {
    step(1);
    EXPECT_FALSE(squeal->isPlaying());
  }
  pedal->brake = 0.0f;
  body->wakeUp();
  body->setVelocity({0, 0, 6.0f});
  step(3);
  // Guards the second half: without the charge the car would brake in silence and the loop would
  // check nothing.
  ASSERT_TRUE(sound->brakeSplitCharged());
  pedal->brake = 1.0f;
  bool played = false;
  for (int frame = 0; frame < 180 && drivetrain->speed() > 0.5f; ++frame) {
    float before = drivetrain->speed();
    step(1);
    if (!squeal->isPlaying()) continue;
    played = true;
    // Set from the speed of the last physics step of the frame: between the two readings.
    float loud = 0.5f - 0.0625f * before;
    // The squeal gets louder as the car slows: 0.5 - 0.0625 * 6 = 0.125 at speed 6, and 0.25 at
    // speed 4.
    float quiet = 0.5f - 0.0625f * drivetrain->speed();
    EXPECT_GE(squeal->volume, std::min(loud, quiet) - 1e-4f);
    EXPECT_LE(squeal->volume, std::max(loud, quiet) + 1e-4f);
    EXPECT_GE(squeal->pitch, 1.25f);
  }
  // Frames without the squeal are skipped above, so this keeps the test from passing when it never
  // sounds.
  EXPECT_TRUE(played);
}

TEST_F(CarSoundTest, WindGrowsWithSpeedAndBrakeNoiseWithTheTurningBrakedWheels) {
  runFor(1.5f);
  auto* body = car->getComponent<engine::physics::Rigidbody>();
  body->wakeUp();
  body->setVelocity({0, 0, 8.0f});
  step(3);
  EXPECT_NEAR(sound->Wind.source->volume, drivetrain->speed() * 0.01f, 2e-3f);
  EXPECT_FLOAT_EQ(sound->Brake.source->volume, 0.0f);  // not braking
  // Braked wheels that still turn are heard; locked ones are not.
  pedal->brake = 1.0f;
  float loudest = 0.0f;
  // Takes the peak over the first braked frames, because the noise lasts only while the wheels
  // still turn. Half a second later they have to be nearly silent.
  for (int i = 0; i < 8; ++i) {
    step(1);
    loudest = std::max(loudest, sound->Brake.source->volume);
  }
  EXPECT_GT(loudest, 0.2f);
  EXPECT_LE(loudest, 1.0f);
  runFor(0.5f);
  EXPECT_LT(sound->Brake.source->volume, 0.05f);
}

}  // namespace
