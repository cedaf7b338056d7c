/*
 * Checks CarBehavior, which joins the car's drivetrain and input to the throttle assistance, the
 * lives of the level run, the lights and their glows, the shadow, the skid smoke and the camera.
 * Tests set fixed pedals or steering, a gear, a setting or a collision, run frames, and read what
 * the behaviour wrote to the level, the rig, the drivetrain or the light objects. SetUp makes the
 * level and the rig first; makeBehavior adds the car later, so that ground, theme and quality can
 * be in place. Lights, profiles and emitters are attached before the first step, in which the
 * behaviour starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/drivetrain.h"
#include "game/mission/level_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/world/car_glow.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using game::data::IO;
using game::vehicle::CameraController;
using game::vehicle::CarBehavior;
using game::world::CarGlow;

// Gives the car fixed pedals and steering, as the touch controls would.
class FixedInput : public engine::vehicle::CarController {
 public:
  float steer = 0.0f;
  float brake = 0.0f;
  InputKind inputKind() const override { return InputKind::Mobile; }
  // Only brake and steer carry values; the rest is zero or false. The last argument, the gear, is
  // left as it came, so gears change only where a test sets them on the drivetrain.
  void GetInput(float& t, float& b, float& s, float& h, float& c, bool& e, int&) override {
    t = h = c = 0.0f;
    b = brake;
    s = steer;
    e = false;
  }
};

// Holds the objects that CarBehavior reports to. The car is not built in SetUp, because some tests
// need other ground or settings first and some build several cars in turn.
class CarBehaviorTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    // The level run, kept from starting: the car only writes its fields.
    level = GameObject::create("_logic")->addComponent<game::mission::LevelController>();
    level->setEnabled(false);
    // The starting count that the tests measure lost lives against.
    level->lives = 5;
    rig = GameObject::create("cam")->addComponent<CameraController>();
  }

  // The behaviour is added after the drivetrain and the input source it works with. It does not
  // run until the next step, which leaves the caller time to fill its lists.
  void makeBehavior(Vector3 at = {0, 0.02f, 0}) {
    car = makeCar(at);
    drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
    input = car->addComponent<FixedInput>();
    cb = car->addComponent<CarBehavior>();
  }

  // A light object with its renderer off, and one glow sprite for it.
  GameObject* light(const char* name, CarBehavior::GlowList& glows) {
    GameObject* go = GameObject::create(name);
    go->transform().setParent(&car->transform(), false);
    go->addComponent<engine::render::MeshRenderer>()->setEnabled(false);
    GameObject* sprite = GameObject::create(std::string(name) + "Glow");
    sprite->transform().setParent(&go->transform(), false);
    auto* glow = sprite->addComponent<CarGlow>();
    // Instant switching off makes a glow's wanted value drop to 0 at once, so tests can compare it
    // without waiting for a fade.
    glow->AutoDisabling.DisableType = CarGlow::AutoDisablingParam::DisablingType::Instant;
    // The value a glow asks for while lit; tests expect exactly 0.8 when it is on and 0 when it is
    // off.
    glow->Intensity.initial = 0.8f;
    glows.push_back(glow);
    return go;
  }
  static bool lit(const GameObject* go) { return go->getComponent<engine::render::MeshRenderer>()->enabled(); }
  // Reads the brightness the first glow is heading for, not the one it currently shows.
  static float wanted(const CarBehavior::GlowList& glows) { return glows.front()->Intensity.wanted; }

  // The curve runs over engine speed as a fraction of the shift-up speed, from 0 to 1, and yields
  // the throttle factor.
  static CarBehavior::DriveAssistance::GearProfile profile(float up, float down, float from, float to) {
    CarBehavior::DriveAssistance::GearProfile p;
    p.shiftUpRpm = up;
    p.shiftDownRpm = down;
    p.accelCurve = engine::core::AnimationCurve::linear(0.0f, from, 1.0f, to);
    return p;
  }

  game::mission::LevelController* level = nullptr;
  CameraController* rig = nullptr;
  GameObject* car = nullptr;
  engine::vehicle::Drivetrain* drivetrain = nullptr;
  FixedInput* input = nullptr;
  CarBehavior* cb = nullptr;
};

TEST_F(CarBehaviorTest, DriveAssistanceShapesTheThrottleAndSetsTheShiftPointsOfTheGear) {
  ground();
  makeBehavior();
  auto& da = cb->driveAssistance;
  da.useMode = CarBehavior::DriveAssistance::UseMode::ProfileA;
  // Each gear gets its own shift speeds, so the numbers reveal which profile was used. Profile B
  // would give a throttle factor of 0 and could not be mistaken for A.
  for (int g = 0; g < drivetrain->gearCount(); ++g) {
    da.gearProfileA.push_back(profile(6000.0f + 100.0f * g, 2000.0f + g, 0.2f, 1.0f));
    da.gearProfileB.push_back(profile(9000.0f, 1000.0f, 0.0f, 0.0f));
  }
  step(1);
  drivetrain->minRPM = 3000.0f;  // the engine idles at 3000
  // Gives the engine time to settle at the new idle speed that the expectations below are computed
  // from.
  runFor(1.0f);
  ASSERT_TRUE(da.active);
  EXPECT_EQ(da.useMode, CarBehavior::DriveAssistance::UseMode::ProfileA);
  ASSERT_EQ(drivetrain->gear(), 1);
  ASSERT_NEAR(drivetrain->rpm(), 3000.0f, 1.0f);
  EXPECT_NEAR(cb->rpm, 3000.0f / 6100.0f, 1e-3f);  // the neutral profile
  // In neutral, gear 1, the fraction is 3000 / 6100 = 0.492, so the factor is 0.2 + 0.8 * 0.492 =
  // 0.593.
  EXPECT_NEAR(cb->overrideThrottle, 0.2f + 0.8f * 3000.0f / 6100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(drivetrain->shiftUpRPM, 6100.0f);
  EXPECT_FLOAT_EQ(drivetrain->shiftDownRPM, 2001.0f);
  // Shift points follow the gear: one frame later they come from the profile at index 2, 6000 +
  // 200 and 2000 + 2.
  drivetrain->setGear(2);
  step(1);
  EXPECT_FLOAT_EQ(drivetrain->shiftUpRPM, 6200.0f);
  EXPECT_FLOAT_EQ(drivetrain->shiftDownRPM, 2002.0f);
}

// Theme 1 replaces the requested ProfileA with ProfileB. The curves are flat, so the throttle
// factor is 0.3 at whatever speed the engine turns.
TEST_F(CarBehaviorTest, TheSecondThemeUsesProfileB) {
  IO::State::setLoadTheme(1);
  makeBehavior();
  auto& da = cb->driveAssistance;
  da.useMode = CarBehavior::DriveAssistance::UseMode::ProfileA;
  for (int g = 0; g < drivetrain->gearCount(); ++g) {
    da.gearProfileA.push_back(profile(6000.0f, 2000.0f, 1.0f, 1.0f));
    da.gearProfileB.push_back(profile(5000.0f, 1500.0f, 0.3f, 0.3f));
  }
  step(1);
  EXPECT_EQ(da.useMode, CarBehavior::DriveAssistance::UseMode::ProfileB);
  EXPECT_FLOAT_EQ(cb->overrideThrottle, 0.3f);
  EXPECT_FLOAT_EQ(drivetrain->shiftUpRPM, 5000.0f);
}

// Covers two ways to lose the assistance: a list of six profiles that does not match the car's
// gears, and the mode set to Off. Either way the throttle factor stays 1 and the drivetrain keeps
// its own shift points.
TEST_F(CarBehaviorTest, WithoutMatchingProfilesOrWithModeOffTheAssistanceIsDisabled) {
  struct Case { int profiles; CarBehavior::DriveAssistance::UseMode mode; };
  for (Case k : {Case{6, CarBehavior::DriveAssistance::UseMode::ProfileA}, {7, CarBehavior::DriveAssistance::UseMode::Off}}) {
    engine::core::LogCapture log;
    makeBehavior();
    // Read before the first step, while the drivetrain still has the car's own value.
    float shiftUp = drivetrain->shiftUpRPM;
    auto& da = cb->driveAssistance;
    da.useMode = k.mode;
    for (int g = 0; g < k.profiles; ++g) {
      da.gearProfileA.push_back(profile(9000.0f, 100.0f, 0.1f, 0.1f));
      da.gearProfileB.push_back(profile(9000.0f, 100.0f, 0.1f, 0.1f));
    }
    step(2);
    EXPECT_FALSE(da.active);
    // Two frames have run, so a count of one shows that the message is not repeated every frame.
    EXPECT_EQ(log.count("DriveAssistance disabled."), 1);
    EXPECT_FLOAT_EQ(cb->overrideThrottle, 1.0f);
    EXPECT_FLOAT_EQ(drivetrain->shiftUpRPM, shiftUp);
    engine::core::destroy(car);
    // Destruction takes effect during a frame, so this step removes the car before the next case
    // builds another at the same place.
    step(1);
  }
}

// The car hangs still over the edge of the ground: only its left wheels find it.
TEST_F(CarBehaviorTest, TwoWheelsOnTheGroundFailTheMissionAfterThreeSeconds) {
  box("HalfGround", {-100.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});  // ends at x = 0
  makeBehavior();
  // A kinematic body does not fall or tip, so the same two wheels stay without ground for the
  // whole test.
  car->getComponent<engine::physics::Rigidbody>()->isKinematic = true;
  runFor(2.9f);
  EXPECT_FALSE(level->failedByStuck);
  EXPECT_EQ(level->lives, 5);
  // failTValue counts the seconds spent stuck, so it is close to 2.9 here. The next 0.15 seconds
  // carry it past the limit of three.
  EXPECT_GT(cb->failTValue, 2.8f);
  runFor(0.15f);
  EXPECT_TRUE(level->failedByStuck);
  EXPECT_EQ(level->lives, 0);
  level->lives = 3;  // it keeps failing while the car stays stuck
  step(1);
  EXPECT_EQ(level->lives, 0);
}

TEST_F(CarBehaviorTest, ACarOnAllFourWheelsIsNeverStuck) {
  ground();
  makeBehavior();
  // Longer than the three-second limit, so a counter that ran by mistake would have failed the
  // mission by now.
  runFor(4.0f);
  EXPECT_FLOAT_EQ(cb->failTValue, 0.0f);
  EXPECT_FALSE(level->failedByStuck);
}

// A hit starts an immunity lasting more than one second and less than two: hits 1 second apart
// cost one life together, hits 2 seconds apart cost two.
TEST_F(CarBehaviorTest, CollisionsCostOneLifeEachOutsideTheImmunity) {
  ground();
  makeBehavior();
  step(1);
  GameObject* wall = GameObject::create("Wall");
  engine::physics::Collision hit;
  // The handlers are called directly with a hand-made collision that names only the object hit, so
  // the timing between hits is exact.
  hit.gameObject = wall;
  struct Case { float apart; int livesLost; };
  for (Case k : {Case{1.0f, 1}, {2.0f, 2}}) {
    level->lives = 5;
    runFor(2.0f);  // any earlier immunity is over
    cb->onCollisionEnter(hit);
    cb->onCollisionExit(hit);
    runFor(k.apart);
    cb->onCollisionEnter(hit);
    cb->onCollisionExit(hit);
    EXPECT_EQ(level->lives, 5 - k.livesLost) << k.apart;
  }
  // Objects on layers 10 and 12 cost nothing and start no immunity.
  runFor(2.0f);
  level->lives = 5;
  for (int layer : {10, 12}) {
    wall->setLayer(layer);
    cb->onCollisionEnter(hit);
  }
  EXPECT_EQ(level->lives, 5);
  // Had the ignored hits started the immunity, a real collision straight after them would go
  // unpunished.
  EXPECT_FALSE(cb->immun);
}

// Goes through the physics instead of calling the handler. The crate falls from 3 m and must cost
// exactly one life within the two seconds.
TEST_F(CarBehaviorTest, SomethingFallingOnTheCarCostsALife) {
  ground();
  makeBehavior();
  runFor(1.0f);
  GameObject* crate = box("Crate", {0.0f, 3.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
  crate->addComponent<engine::physics::Rigidbody>()->mass = 20.0f;
  runFor(2.0f);
  EXPECT_EQ(level->lives, 4);
}

TEST_F(CarBehaviorTest, SteeringBeyondTheThresholdForAWhileStartsTheTurnSignal) {
  ground();
  makeBehavior();
  GameObject* left = light("BlinkerL", cb->lightFx.blinkerLeftGlow);
  GameObject* right = light("BlinkerR", cb->lightFx.blinkerRightGlow);
  cb->lightFx.blinkerLeft = left;
  cb->lightFx.blinkerRight = right;
  // Switched on by hand before the first frame, so the check below proves that the start hides the
  // lamp.
  left->getComponent<engine::render::MeshRenderer>()->setEnabled(true);
  step(1);
  EXPECT_FALSE(lit(left));  // both are hidden when the car starts
  input->steer = 0.6f;
  // The threshold itself does not count: at exactly 0.6 the timer stays at 0 however long it is
  // held, and 0.61 sets it going.
  runFor(3.0f);
  EXPECT_FLOAT_EQ(input->steering(), 0.6f);
  EXPECT_FALSE(cb->blinker);
  EXPECT_FLOAT_EQ(cb->timeBeforeBlink, 0.0f);
  input->steer = 0.61f;
  // blinker turns true while the steering is being timed, blinking only when the wait is over,
  // which falls between 2.4 and 2.7 seconds.
  runFor(2.4f);
  EXPECT_TRUE(cb->blinker);
  EXPECT_FALSE(cb->blinking);
  runFor(0.3f);
  ASSERT_TRUE(cb->blinking);
  EXPECT_TRUE(lit(right));
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.blinkerRightGlow), 0.8f);
  // Long enough to reach the dark half of the flash, in which lamp and glow are off together.
  runFor(0.4f);
  EXPECT_FALSE(lit(right));
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.blinkerRightGlow), 0.0f);
  EXPECT_FALSE(lit(left));
  input->steer = 0.0f;
  runFor(1.0f);
  EXPECT_FALSE(cb->blinking);
  EXPECT_FALSE(lit(right));
}

TEST_F(CarBehaviorTest, TheTurnSignalPlaysItsOnLoopAndOffSounds) {
  ground();
  makeBehavior();
  auto* sound = car->addComponent<game::vehicle::CarSoundController>();
  // Makes a source with a silent clip of the given length, 0.3 seconds being 2400 samples at 8000
  // a second. Only the length matters, since the signal waits for clips to end. playOnAwake is off
  // so that a playing source means the behaviour started it.
  auto speaker = [](float seconds) {
    auto* source = GameObject::create("speaker")->addComponent<engine::audio::AudioSource>();
    source->playOnAwake = false;
    source->clip = engine::audio::AudioClip::create("tick", std::vector<float>(static_cast<size_t>(seconds * 8000), 0.0f), 1, 8000);
    return source;
  };
  sound->blinker.On = speaker(0.3f);
  sound->blinker.Loop = speaker(2.0f);
  sound->blinker.Off = speaker(0.3f);
  cb->lightFx.blinkerLeft = light("BlinkerL", cb->lightFx.blinkerLeftGlow);
  cb->lightFx.blinkerRight = light("BlinkerR", cb->lightFx.blinkerRightGlow);
  step(1);
  ASSERT_TRUE(cb->BlinkerSounds);
  input->steer = -0.9f;
  // Stops in the very frame the signal starts, because the next checks concern the moment the "on"
  // sound begins. The limit of 300 frames ends the loop if the signal never comes.
  for (int frame = 0; frame < 300 && !cb->blinking; ++frame) step(1);
  ASSERT_TRUE(cb->blinking);
  EXPECT_TRUE(sound->blinker.On->isPlaying());
  EXPECT_FALSE(sound->blinker.Loop->isPlaying());
  EXPECT_FALSE(lit(cb->lightFx.blinkerLeft.get()));  // the lamp waits for the "on" sound
  // Outlasts the 0.3-second "on" clip, after which the loop takes over and the lamp lights.
  runFor(0.4f);
  EXPECT_TRUE(sound->blinker.Loop->isPlaying());
  EXPECT_FALSE(sound->blinker.On->isPlaying());
  EXPECT_TRUE(lit(cb->lightFx.blinkerLeft.get()));
  EXPECT_FALSE(sound->blinker.Off->isPlaying());
  // Back to straight: the signal ends after its current flash with the "off" sound.
  input->steer = 0.0f;
  runFor(0.75f);
  EXPECT_FALSE(cb->blinking);
  EXPECT_FALSE(sound->blinker.Loop->isPlaying());
  // The "off" clip lasts 0.3 seconds and is still playing after 0.75, so the signal ended at least
  // about 0.45 seconds after the wheel was straightened, not at once.
  EXPECT_TRUE(sound->blinker.Off->isPlaying());
  EXPECT_FALSE(lit(cb->lightFx.blinkerLeft.get()));
  EXPECT_FALSE(lit(cb->lightFx.blinkerRight.get()));
}

// A glow is set when its lamp switches, not in every frame. The view therefore matters only at the
// moment the lamp goes on: changing it while the lamp burns neither removes a glow nor adds one.
TEST_F(CarBehaviorTest, BrakeGlowFollowsTheLightOnlyInTheChaseView) {
  ground();
  makeBehavior();
  GameObject* brake = light("BrakeLights", cb->lightFx.brakeGlow);
  cb->lightFx.brakeLights = brake;
  step(1);
  input->brake = 1.0f;
  runFor(0.1f);
  EXPECT_TRUE(lit(brake));
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.brakeGlow), 0.8f);
  // Into the bonnet view while braking: the glow stays until the light goes off.
  rig->ViewMode = CameraController::ViewModes::Near;
  step(2);
  EXPECT_FALSE(cb->glowVisible);
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.brakeGlow), 0.8f);
  input->brake = 0.0f;
  runFor(0.1f);
  EXPECT_FALSE(lit(brake));
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.brakeGlow), 0.0f);
  // Braking in the bonnet view lights the lamp alone, and the chase view does not add the glow.
  input->brake = 1.0f;
  runFor(0.1f);
  EXPECT_TRUE(lit(brake));
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.brakeGlow), 0.0f);
  rig->ViewMode = CameraController::ViewModes::Far;
  step(2);
  EXPECT_TRUE(cb->glowVisible);
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.brakeGlow), 0.0f);
}

// Gear 0 is reverse and gear 1 neutral. The lamp and the rig's reverse flag both follow the gear
// within a frame, while the headlight glow is on after the first frame without any input.
TEST_F(CarBehaviorTest, ReverseLightsBurnInReverseAndHeadlightsGlowFromTheStart) {
  ground();
  makeBehavior();
  GameObject* reverse = light("ReverseLights", cb->lightFx.reverseGlow);
  cb->lightFx.reverseLights = reverse;
  cb->lightFx.headlights = light("Headlights", cb->lightFx.headlightGlow);
  step(1);
  EXPECT_FLOAT_EQ(wanted(cb->lightFx.headlightGlow), 0.8f);
  EXPECT_FALSE(lit(reverse));
  drivetrain->setGear(0);
  step(1);
  EXPECT_TRUE(lit(reverse));
  EXPECT_TRUE(rig->reverse);
  drivetrain->setGear(1);
  step(1);
  EXPECT_FALSE(lit(reverse));
  EXPECT_FALSE(rig->reverse);
}

TEST_F(CarBehaviorTest, TheShadowLiesFlatOnTheGroundUnderTheBody) {
  box("Ramp", {0.0f, -0.3f, 0.0f}, {50.0f, 1.0f, 50.0f});  // top at 0.2
  makeBehavior({0.0f, 0.3f, 0.0f});
  GameObject* shadow = GameObject::create("Shadow");
  shadow->transform().setParent(&car->transform(), false);
  cb->lightFx.shadow = shadow;
  runFor(1.0f);
  ASSERT_TRUE(cb->body);
  Vector3 at = shadow->transform().position();
  // The shadow floats 0.05 above the surface, 0.2 + 0.05 = 0.25, wherever the car's own height
  // happens to be.
  EXPECT_NEAR(at.y, 0.25f, 1e-3f);
  EXPECT_NEAR(at.x, cb->body->position().x, 1e-4f);
  EXPECT_NEAR(at.z, cb->body->position().z, 1e-4f);
  // The ray down starts 0.5 above the car's origin, so its length is that height less the ground's
  // 0.2.
  EXPECT_NEAR(cb->shadowHit.distance, car->transform().position().y + 0.5f - 0.2f, 1e-3f);
}

TEST_F(CarBehaviorTest, SpeedIsReportedToTheCameraAndTheLevelRun) {
  ground();
  makeBehavior();
  runFor(1.0f);
  auto* body = car->getComponent<engine::physics::Rigidbody>();
  // A body at rest for a second may be asleep, so it is woken before it gets its velocity.
  body->wakeUp();
  body->setVelocity({0.0f, 0.0f, 5.0f});
  step(3);
  EXPECT_NEAR(cb->absVelo, drivetrain->speed(), 1e-5f);
  EXPECT_GT(cb->absVelo, 4.0f);
  // Speed is kept in metres per second and reported in km/h: 5 m/s would read 18. The level gets
  // the value although its component is disabled.
  EXPECT_NEAR(rig->kmh, cb->absVelo * 3.6f, 1e-4f);
  EXPECT_NEAR(level->speedometer, cb->absVelo * 3.6f, 1e-4f);
}

TEST_F(CarBehaviorTest, SkidSmokeNeedsTheHighestQualityAndBothEmitters) {
  ground();
  for (int quality : {2, 3}) {
    // The quality has to be stored before the behaviour starts, since the smoke is enabled or
    // dropped from it: 2 turns it off and 3 leaves it on.
    IO::Settings::setQuality(quality);
    makeBehavior();
    auto* left = GameObject::create("SmokeL")->addComponent<engine::render::ParticleSystem>();
    auto* right = GameObject::create("SmokeR")->addComponent<engine::render::ParticleSystem>();
    cb->skidSmoke.RearLeft = left;
    cb->skidSmoke.RearRight = right;
    step(2);
    EXPECT_EQ(cb->skidSmoke.enable, quality > 2);
    if (quality > 2) {
      ASSERT_TRUE(cb->skidSmoke.RearLeft);
      // Emission stays off for a car at rest even though a small rate is already set, so the rate
      // alone does not produce smoke.
      EXPECT_FALSE(left->enableEmission);
      EXPECT_NEAR(left->emissionRate, 5.0f, 0.1f);  // hardly any slip
    } else {
      // Below the highest quality the behaviour lets go of both emitters, though the objects
      // themselves were set just before.
      EXPECT_FALSE(cb->skidSmoke.RearLeft);
      EXPECT_FALSE(cb->skidSmoke.RearRight);
    }
    engine::core::destroy(car);
    step(1);
  }
}

}  // namespace
