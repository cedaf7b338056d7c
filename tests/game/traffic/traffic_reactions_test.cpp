// The first track's traffic car touched by the player's car while it drives, once per contact
// reaction; and the engine and lights of the parked police car once its engine runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_light_fx.h"
#include "game/traffic/npc_simple_controller.h"
#include "tests/game/mission/mission_fixture.h"

namespace parking::testing {
namespace {

using engine::core::GameObject;
using game::traffic::NpcCarController;
using game::traffic::NpcCarSound;
using game::traffic::NpcLightFx;
using game::traffic::NpcSimpleController;
using Contact = NpcSimpleController::ContactCollection;
using Task = NpcSimpleController::TaskCollection;
using Engine = NpcCarSound::EngineState;

// Brings the first track past its countdown, then steers the action by placing the player's car:
// in a traffic car's start zone to release that car, against it to touch it, and in the first bay
// to clear the way. The reaction cases give a moving driver its contact order, cause one touch and
// compare what is left of the car with that order. The police case is one long sequence on car 3,
// where each stage starts from the state that the last one left. Waits step frames up to a limit,
// so a condition that does not come ends in a failure.
class TrafficCarFixture : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    select(1, 0, 1, 1);
    loadCarpark();
    runCountdown();
  }
  // Looked up by path at each call, because a reaction may remove the car; the result is then
  // null.
  GameObject* car(int n) { return GameObject::find("Tracks/M1/Traffic_" + std::to_string(n) + "/Npc/Car"); }
  // The car and the named child of Lights must both exist, as both are dereferenced.
  bool lit(int n, const std::string& light) { return car(n)->transform().find("Lights/" + light)->gameObject().activeSelf(); }
  template <class F>
  bool runUntil(F done, float seconds) {
    // The condition is tested before each frame and once more after the last, so it may be called
    // again after it has held and must have no side effects. A limit of 1.0 s gives at most 60
    // frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i) step();
    return done();
  }
  // The player's car drives into the car's start zone, then waits far from every chain.
  void release(int n) {
    placeCar(GameObject::find("Tracks/M1/Traffic_" + std::to_string(n) + "/StartZone")->transform().position());
    // The zone needs frames with the player's car inside it to notice the car, so the move to the
    // bay must come after these.
    step(3);
    placeCar(zoneAt(1));
  }
};

std::string reactionName(const ::testing::TestParamInfo<Contact>& info) {
  // Indexed by the enumerator's value, so the entries must keep the enum's order. They become test
  // names, which GoogleTest limits to letters, digits and underscores.
  static const char* const names[] = {"Hold", "HoldBlink", "Park", "ParkBlink", "MakeStatic", "Destory", "Ignore"};
  return names[static_cast<int>(info.param)];
}

class TrafficReactionTest : public TrafficCarFixture, public ::testing::WithParamInterface<Contact> {};

TEST_P(TrafficReactionTest, TheCarReactsOnceAsItsContactOrderSays) {
  const Contact reaction = GetParam();
  auto* driver = car(1)->getComponent<NpcSimpleController>();
  auto* sound = car(1)->getComponent<NpcCarSound>();
  release(1);
  ASSERT_TRUE(runUntil([&] { return driver->targetedWaypoint >= 2; }, 20.0f)) << driver->debugText();
  driver->onContact = reaction;
  // Task and lives are read before the touch: Ignore must leave the task as it was, and the life
  // count must drop by exactly one.
  const Task before = driver->task;
  const int lives = level().lives;
  engine::core::LogCapture log;
  // Read just before the placement, since the car is moving and an older position could miss it.
  engine::core::Vector3 at = car(1)->transform().position();
  placeCar({at.x, at.y, at.z + 1.6f}, 90.0f);
  ASSERT_TRUE(runUntil([&] { return driver->contacted; }, 1.0f));
  // Moved away as soon as the contact registers, so that the five seconds that follow show the
  // reaction alone and the road is free for a driver that carries on.
  placeCar(zoneAt(1));
  step(60 * 5);
  EXPECT_EQ(level().lives, lives - 1);
  // Looked up again, as the driver or the whole car may be gone by now. The cases that remove the
  // driver use this and fresh lookups, not the pointer taken at the start.
  engine::core::Ref<NpcSimpleController> still = car(1) ? car(1)->getComponent<NpcSimpleController>() : nullptr;
  bool blinking = reaction == Contact::HoldBlink || reaction == Contact::ParkBlink;
  switch (reaction) {
    case Contact::Hold:
    case Contact::HoldBlink:
      EXPECT_EQ(driver->task, Task::Hold);
      // A held car stands with its engine running, while a parked one turns it off; this separates
      // the two orders.
      EXPECT_EQ(sound->engineState, Engine::Run);
      EXPECT_LT(driver->currentKmh, 0.5f);
      break;
    case Contact::Park:
    case Contact::ParkBlink:
      EXPECT_EQ(driver->task, Task::Park);
      EXPECT_EQ(sound->engineState, Engine::Off);
      break;
    case Contact::MakeStatic:
      // The car object must stay, stripped of its driver, its rigid body and its sounds.
      ASSERT_NE(car(1), nullptr);
      EXPECT_FALSE(still);
      EXPECT_EQ(car(1)->getComponent<engine::physics::Rigidbody>(), nullptr);
      EXPECT_EQ(car(1)->transform().find("Sfx"), nullptr);
      EXPECT_TRUE(log.contains("[NpcSimpleController]: Car said cya..."));
      break;
    case Contact::Destory:
      EXPECT_EQ(GameObject::find("Tracks/M1/Traffic_1/Npc"), nullptr);
      EXPECT_EQ(GameObject::find("Tracks/M1/Traffic_1/Waypoints"), nullptr);
      break;
    case Contact::Ignore:
      EXPECT_TRUE(driver->ended());
      EXPECT_EQ(driver->task, before);
      EXPECT_EQ(sound->engineState, Engine::Run);
      break;
  }
  // Hazard lights are checked wherever the driver survives, so Hold, Park and Ignore also prove
  // that they stay dark.
  if (still) {
    EXPECT_EQ(car(1)->getComponent<NpcLightFx>()->hazardStarted(), blinking);
  }
}

INSTANTIATE_TEST_SUITE_P(Reactions, TrafficReactionTest,
                         ::testing::Values(Contact::Hold, Contact::HoldBlink, Contact::Park, Contact::ParkBlink,
                                           Contact::MakeStatic, Contact::Destory, Contact::Ignore),
                         reactionName);

using PoliceCarTest = TrafficCarFixture;

// The police car keeps its Park task, so once its engine runs the lights follow whatever the
// car's controls say.
TEST_F(PoliceCarTest, TheEngineStartsWithItsSoundsAndTheLightsFollowBrakeAndSteering) {
  auto* sound = car(3)->getComponent<NpcCarSound>();
  auto* controls = car(3)->getComponent<NpcCarController>();
  ASSERT_TRUE(sound && controls && sound->StartEngine.source && sound->StartEngine.source->clip);
  const float length = sound->StartEngine.source->clip->length();
  ASSERT_GT(length, 1.0f);
  EXPECT_EQ(sound->engineState, Engine::Off);
  release(3);
  ASSERT_EQ(sound->engineState, Engine::Start);
  // Read after release has stepped three frames, so the start may lie up to 0.05 s back; the 0.1 s
  // tolerances cover that.
  const float started = engine::core::Time::time();
  engine::audio::AudioSource* idle = sound->Idle.source.get();
  ASSERT_TRUE(runUntil([&] { return idle->isPlaying(); }, length + 1.0f));
  // The idle sound comes in before the start clip ends: with a 2 s clip and a prerun of 0.1 it
  // would begin at 1.8 s, while Run waits for the full 2 s.
  EXPECT_NEAR(engine::core::Time::time() - started, length * (1.0f - sound->prerun), 0.1f);
  EXPECT_EQ(sound->engineState, Engine::Start);
  ASSERT_TRUE(runUntil([&] { return sound->engineState == Engine::Run; }, length));
  EXPECT_NEAR(engine::core::Time::time() - started, length, 0.1f);
  EXPECT_TRUE(lit(3, "head"));

  struct Case {
    float brake;
    bool shown;
  };
  // The first two values bracket the threshold, and the last one shows the light going out again
  // and leaves the brake released for the later stages.
  for (Case c : {Case{0.2f, false}, Case{0.21f, true}, Case{0.0f, false}}) {
    controls->overrideBrake = c.brake;
    step(3);
    EXPECT_EQ(lit(3, "brake"), c.shown) << "brake " << c.brake;
  }
  // Steering hard for more than a second starts the turn signal of that side; steering back
  // stops it at its next check.
  controls->overrideSteer = 0.5f;
  // Half a second, too short to start the signal; the 90 frames that follow bring the total to 2
  // s.
  step(30);
  EXPECT_FALSE(car(3)->getComponent<NpcLightFx>()->alreadyBlinking());
  bool right = false;
  for (int i = 0; i < 90; ++i) {
    step();
    // Collected over many frames, because a blinking lamp may be dark in any single one.
    right = right || lit(3, "indicator_right");
  }
  EXPECT_TRUE(right);
  EXPECT_FALSE(lit(3, "indicator_left"));
  controls->overrideSteer = 0.0f;
  step(60);
  EXPECT_FALSE(car(3)->getComponent<NpcLightFx>()->alreadyBlinking());
  EXPECT_FALSE(lit(3, "indicator_right"));
  // A signal order blinks its side whatever the steering, and stops within 0.8 s of its end.
  auto* lights = car(3)->getComponent<NpcLightFx>();
  lights->overrideBlinkLeft = true;
  bool left = false;
  for (int i = 0; i < 60; ++i) {
    step();
    left = left || lit(3, "indicator_left");
  }
  EXPECT_TRUE(left);
  lights->overrideBlinkLeft = false;
  // 0.8 s is 48 frames, and two more give some margin.
  step(static_cast<int>(0.8f * 60.0f) + 2);
  EXPECT_FALSE(lights->alreadyBlinking());
  EXPECT_FALSE(lit(3, "indicator_left"));
  // Shutting down: the stop sound, then off, and every light goes dark.
  sound->shutdown = true;
  step(2);
  EXPECT_EQ(sound->engineState, Engine::Stop);
  EXPECT_FALSE(idle->isPlaying());
  ASSERT_TRUE(runUntil([&] { return sound->engineState == Engine::Off; }, 5.0f));
  // The lights follow the engine state, so they get two frames after it turns Off.
  step(2);
  EXPECT_FALSE(lit(3, "head"));
  EXPECT_FALSE(lit(3, "brake"));
}

}  // namespace
}  // namespace parking::testing
