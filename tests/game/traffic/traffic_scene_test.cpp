// Traffic in the generated car park: the first track's car leaves its bay when the player's car
// enters its start zone, with its engine, lights and waypoint orders; the police car's siren
// cycles by key 1; parked cars carry the paint of their colour set.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/vehicle/drivetrain.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_car_sound.h"
#include "game/traffic/npc_light_fx.h"
#include "game/traffic/npc_simple_controller.h"
#include "game/traffic/police_siren.h"
#include "game/ui/hud_element.h"
#include "tests/game/mission/mission_fixture.h"

namespace parking::testing {
namespace {

using engine::core::GameObject;
using game::traffic::NpcCarSound;
using game::traffic::NpcLightFx;
using game::traffic::NpcSimpleController;
using game::traffic::PoliceSiren;
using Engine = NpcCarSound::EngineState;

class TrafficSceneTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    select(1, 0, 1, 1);
    if (autopilot_) game::autopilot::AutopilotCarController::enabledForRun = true;
    loadCarpark();
    runCountdown();
  }
  bool autopilot_ = false;
  GameObject* car(int n) { return &npc(n); }
  GameObject& npc(int n) {
    GameObject* car = GameObject::find("Tracks/M1/Traffic_" + std::to_string(n) + "/Npc/Car");
    EXPECT_NE(car, nullptr);
    return *car;
  }
  bool lit(const std::string& light) {
    auto* t = npc(1).transform().find("Lights/" + light);
    EXPECT_NE(t, nullptr) << light;
    return t && t->gameObject().activeSelf();
  }
  // Runs frames until `done` holds, at most `seconds`.
  template <class F>
  bool runUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;

      step();
    }
    return done();
  }
};

TEST_F(TrafficSceneTest, TheStartZoneReleasesTheCarWhichLeavesItsBayAndParksAtTheEnd) {
  auto* driver = npc(1).getComponent<NpcSimpleController>();
  auto* sound = npc(1).getComponent<NpcCarSound>();
  ASSERT_TRUE(driver && sound);
  EXPECT_EQ(driver->waypoints.size(), 5u);
  step(60);
  EXPECT_FALSE(driver->startedByTrigger);
  EXPECT_EQ(sound->engineState, Engine::Off);
  EXPECT_FALSE(lit("head"));
  engine::core::Vector3 parkedAt = npc(1).transform().position();

  placeCar(GameObject::find("Tracks/M1/Traffic_1/StartZone")->transform().position());
  step(3);
  EXPECT_TRUE(driver->startedByTrigger);
  ASSERT_TRUE(runUntil([&] { return sound->engineState == Engine::Start; }, 1.0f));
  EXPECT_TRUE(lit("head"));  // the lights come up with the start sound
  ASSERT_TRUE(runUntil([&] { return sound->engineState == Engine::Run; }, 5.0f));
  // Reversing out of the bay: reverse lights on and the gearbox's whine, then forwards along the
  // aisle, where the whine is silent.
  ASSERT_TRUE(runUntil([&] { return lit("reverse"); }, 3.0f));
  auto* whine = sound->Transmission.source.get();
  ASSERT_NE(whine, nullptr);
  ASSERT_TRUE(runUntil([&] { return whine->volume > 0.0f; }, 2.0f));
  EXPECT_GT(whine->pitch, 0.5f);
  ASSERT_TRUE(runUntil([&] { return driver->targetedWaypoint >= 2; }, 20.0f)) << driver->debugText();
  EXPECT_GT(engine::core::Vector3::distance(parkedAt, npc(1).transform().position()), 3.0f);
  auto* box = npc(1).getComponent<engine::vehicle::Drivetrain>();
  ASSERT_TRUE(runUntil([&] { return box->gear() >= 2 && driver->currentKmh > 2.0f; }, 5.0f));
  step(2);
  EXPECT_EQ(whine->volume, 0.0f);
  EXPECT_EQ(whine->pitch, 0.0f);
  // The waypoint before the end orders a wait with the right turn signal.
  ASSERT_TRUE(runUntil([&] { return npc(1).getComponent<NpcLightFx>()->overrideBlinkRight; }, 20.0f)) << driver->debugText();
  EXPECT_EQ(driver->task, NpcSimpleController::TaskCollection::Hold);
  ASSERT_TRUE(runUntil([&] { return lit("indicator_right"); }, 1.0f));
  // FinishPark: the engine stops and the lights go out.
  ASSERT_TRUE(runUntil([&] { return sound->engineState == Engine::Off; }, 30.0f)) << driver->debugText();
  EXPECT_EQ(driver->targetedWaypoint, 4);
  EXPECT_LT(driver->wpDistCurrent, 1.5f);
  step(2);
  EXPECT_FALSE(lit("head"));
  EXPECT_FALSE(lit("brake"));
}

TEST_F(TrafficSceneTest, KeyOneCyclesThePoliceSiren) {
  auto* siren = npc(3).getComponent<PoliceSiren>();
  ASSERT_NE(siren, nullptr);
  auto* lightA = &npc(3).transform().find("Siren/LightA")->gameObject();
  auto* sfx = &npc(3).transform().find("Sfx")->gameObject();
  ASSERT_TRUE(lightA && sfx);
  auto sourceOf = [&](const std::string& clip) -> engine::audio::AudioSource* {
    for (auto* s : sfx->getComponents<engine::audio::AudioSource>()) {
      if (s->clip && s->clip->name().find(clip) != std::string::npos) return s;
    }
    return nullptr;
  };
  ASSERT_TRUE(sourceOf("siren_off") && sourceOf("siren_slow") && sourceOf("siren_fast"));
  EXPECT_FALSE(lightA->activeSelf());
  EXPECT_FALSE(sourceOf("siren_off")->isPlaying());  // the first Off is silent

  pressKeyUp(engine::input::KeyCode::Alpha1);
  step();
  EXPECT_EQ(siren->mode, PoliceSiren::Mode::Mute);
  EXPECT_TRUE(lightA->activeSelf());
  EXPECT_FALSE(sourceOf("siren_slow")->isPlaying());
  pressKeyUp(engine::input::KeyCode::Alpha1);
  step();
  EXPECT_TRUE(sourceOf("siren_slow")->isPlaying());
  pressKeyUp(engine::input::KeyCode::Alpha1);
  step();
  EXPECT_FALSE(sourceOf("siren_slow")->isPlaying());
  EXPECT_TRUE(sourceOf("siren_fast")->isPlaying());
  pressKeyUp(engine::input::KeyCode::Alpha1);
  step();
  EXPECT_EQ(siren->mode, PoliceSiren::Mode::Off);
  EXPECT_FALSE(lightA->activeSelf());
  EXPECT_FALSE(sourceOf("siren_fast")->isPlaying());
  EXPECT_TRUE(sourceOf("siren_off")->isPlaying());

  // The on-screen siren button steps the siren as the key does.
  auto* button = car(3)->transform().find("SirenButton")->gameObject().getComponent<game::ui::HudElement>();
  ASSERT_TRUE(button && button->isVisible && button->textureElement());
  clickAt(button->textureElement()->getScreenRect().center());
  step(2);
  EXPECT_EQ(siren->mode, PoliceSiren::Mode::Mute);
  EXPECT_TRUE(lightA->activeSelf());

  // While the pause dialog is open the button is hidden, so a tap where it was does nothing.
  const engine::core::Vector2 where = button->textureElement()->getScreenRect().center();
  pressKeyUp(engine::input::KeyCode::Escape);
  step(2);
  ASSERT_TRUE(level().PauseDialog.active);
  EXPECT_FALSE(button->isVisible);
  clickAt(where);
  step(2);
  EXPECT_EQ(siren->mode, PoliceSiren::Mode::Mute);
}

TEST_F(TrafficSceneTest, ATouchByThePlayersCarHoldsTheCarWithHazardLightsAndCostsALife) {
  auto* driver = npc(1).getComponent<NpcSimpleController>();
  auto* lights = npc(1).getComponent<NpcLightFx>();
  int lives = level().lives;
  // The player's car dropped against the traffic car's flank.
  engine::core::Vector3 at = npc(1).transform().position();
  placeCar({at.x + 1.5f, at.y, at.z}, 0.0f);
  ASSERT_TRUE(runUntil([&] { return driver->contacted; }, 2.0f));
  step(2);
  EXPECT_EQ(driver->task, NpcSimpleController::TaskCollection::Hold);
  EXPECT_TRUE(lights->hazardStarted());
  EXPECT_EQ(level().lives, lives - 1);
  bool left = false, right = false;
  for (int i = 0; i < 60; ++i) {
    step();
    left = left || lit("indicator_left");
    right = right || lit("indicator_right");
  }
  EXPECT_TRUE(left && right);
}

struct PaintCase {
  int quality;
  bool lowMemory;
  const char* texture;   // of every parked car in the track, whatever its colour set
  const char* material;
};

class ParkedPaintTest : public MissionFixture, public ::testing::WithParamInterface<PaintCase> {};

// The track's parked cars carry different colour sets, but the material is one shared resource:
// all of them end up with the texture of the car that started last (the second, set C).
TEST_P(ParkedPaintTest, ParkedCarsTakeTheirPaintByQualityAndMemory) {
  const PaintCase c = GetParam();
  select(1, 0, 1, 1);
  game::data::IO::Settings::setQuality(c.quality);
  store_.setInt("sysLRAM", c.lowMemory ? 1 : 0);
  loadCarpark();
  step(2);
  for (const char* name : {"Tracks/M1/parked_1", "Tracks/M1/parked_2"}) {
    auto* parked = GameObject::find(name);
    ASSERT_NE(parked, nullptr) << name;
    for (auto* r : parked->getComponentsInChildren<engine::render::MeshRenderer>()) {
      auto material = r->sharedMaterial();
      ASSERT_NE(material, nullptr) << name;
      EXPECT_EQ(material->name(), c.material) << name;
      ASSERT_NE(material->getTexture("_MainTex"), nullptr) << name;
      EXPECT_EQ(material->getTexture("_MainTex")->name(), c.texture) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(QualityAndMemory, ParkedPaintTest,
                         ::testing::Values(PaintCase{3, false, "Textures/npc_hi_col_c_x24", "Materials/NPC_high"},
                                           PaintCase{2, false, "Textures/npc_hi_col_c_x24", "Materials/NPC_high"},
                                           PaintCase{1, false, "Textures/npc_lo_col_c_x48", "Materials/NPC_low"},
                                           PaintCase{0, false, "Textures/npc_lo_col_c_x48", "Materials/NPC_low"},
                                           PaintCase{3, true, "Textures/npc_lo_col_a_x48", "Materials/NPC_low"}));

class TrafficCrossingTest : public TrafficSceneTest {
 protected:
  void SetUp() override {
    autopilot_ = true;
    TrafficSceneTest::SetUp();
  }
};

// The van waits at the corner of the aisle that the autopilot's route crosses, and crosses it
// once the player's car has gone by into its bay.
TEST_F(TrafficCrossingTest, TheVanWaitsTheAutopilotPassesAndNoLifeIsLost) {
  using game::mission::MissionOutcome;
  auto& van = npc(2);
  auto* driver = van.getComponent<NpcSimpleController>();
  ASSERT_NE(driver, nullptr);
  GameObject* player = GameObject::find("Player/Car");
  ASSERT_NE(player, nullptr);
  const float lane = player->transform().position().x;
  int lives = level().lives;
  bool waitedWhilePassing = false;
  for (int i = 0; i < 60 * 60 && !MissionOutcome::isFinal(); ++i) {
    step();
    float z = player->transform().position().z;
    // The player's car crosses the van's aisle (z about -8.9) on its way south.
    if (z < -8.0f && z > -10.0f) waitedWhilePassing = waitedWhilePassing || driver->waiting();
  }
  ASSERT_TRUE(MissionOutcome::isFinal());
  EXPECT_EQ(MissionOutcome::result(), MissionOutcome::Result::Won) << MissionOutcome::line();
  EXPECT_TRUE(waitedWhilePassing);
  EXPECT_EQ(level().lives, lives);
  EXPECT_FALSE(driver->contacted);
  // Afterwards it drives across the player's lane to its end.
  engine::core::LogCapture log;
  ASSERT_TRUE(runUntil([&] { return !GameObject::find("Tracks/M1/Traffic_2/Npc/Car")->getComponent<NpcSimpleController>(); }, 30.0f));
  EXPECT_GT(GameObject::find("Tracks/M1/Traffic_2/Npc/Car")->transform().position().x, lane + 2.0f);
  EXPECT_TRUE(log.contains("[NpcSimpleController]: Car said cya..."));
}

}  // namespace
}  // namespace parking::testing
