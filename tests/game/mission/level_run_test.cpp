// The level run in the generated scene "Carpark_Common" with the real car: start-up from the
// selection, the countdown, the clock, the sector timer and its display, lives, the zone counter
// and the marker. The Channel's rules run on the same scene with the Channel selected: the level
// run takes the theme from the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/input/input.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/mission/navi_guide.h"
#include "game/ui/hud_element.h"
#include "game/mission/gear_readout.h"
#include "game/mission/mission_time_readout.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Time;
using engine::core::Vector3;
using engine::input::KeyCode;
using game::data::IO;
using game::mission::ZoneID;

class LevelRunTest : public parking::testing::MissionFixture {
 protected:
  // The countdown's pictures: 0 the cover, then 3, 2, 1 and GO.
  engine::gui::ScreenTexture* counter(int i) {
    static const char* const names[] = {"Cover", "Three", "Two", "One", "Go"};
    GameObject* go = GameObject::find(std::string("Countdown/") + names[i]);
    return go && !go->destroyRequested() ? go->getComponent<engine::gui::ScreenTexture>() : nullptr;
  }
  // The height the car's template raises it above the start.
  float carHeight() {
    auto prefab = engine::scene::Resources::load<engine::scene::Prefab>(
        "Prefabs/Cars/" + IO::Car[static_cast<size_t>(level().CarID)].Name);
    EXPECT_NE(prefab, nullptr);
    return prefab ? prefab->blueprint().node(0).position.y : 0.0f;
  }
  std::string label(const engine::core::Ref<game::ui::HudElement>& hud) {
    return hud && hud->textNode() ? hud->textNode()->text : "<none>";
  }
  // A zone of mission 8's track by its name, before the level run has started (and the track's
  // group is still inactive).
  ZoneID& sectorZone(const std::string& name) {
    engine::core::Transform* zone = nullptr;
    for (const auto& track : level().Missions) {
      if (track.Name == "M8" && track.Group) zone = track.Group->transform().find(name);
    }
    EXPECT_NE(zone, nullptr) << name;
    return *zone->gameObject().getComponent<ZoneID>();
  }
};

// The scene counts 3, 2, 1 and GO, a second each, under a cover that fades over three seconds.
TEST_F(LevelRunTest, CountdownShowsEachPictureForOneSecondAndStartsTheClockAfterGo) {
  select(1, 0, 1, 1);
  loadCarpark();
  step();
  ASSERT_NE(counter(1), nullptr);
  EXPECT_TRUE(counter(1)->enabled());
  for (int i : {2, 3, 4}) EXPECT_FALSE(counter(i)->enabled()) << i;
  EXPECT_NEAR(counter(0)->color.a, 0.65f, 0.02f);
  EXPECT_EQ(counter(1)->pixelInset, engine::core::Rect(-122.5f, -82.5f, 245.0f, 165.0f));

  runFor(1.1f);
  EXPECT_EQ(counter(1), nullptr);
  EXPECT_TRUE(counter(2)->enabled());
  EXPECT_NEAR(counter(0)->color.a, 0.65f * (1.9f / 3.0f), 0.03f);
  runFor(1.7f);
  EXPECT_EQ(counter(2), nullptr);
  EXPECT_TRUE(counter(3)->enabled());
  runFor(1.0f);
  EXPECT_EQ(counter(3), nullptr);
  EXPECT_TRUE(counter(4)->enabled());
  EXPECT_FALSE(counter(0)->enabled());
  EXPECT_FALSE(level().levelHasStarted);
  EXPECT_FLOAT_EQ(level().currentTime, 1200.0f);

  runFor(0.3f);
  EXPECT_TRUE(level().levelHasStarted);
  EXPECT_EQ(counter(4), nullptr);
  EXPECT_NEAR(level().startTimeOffset, 4.0f, 0.04f);
  runFor(1.0f);
  EXPECT_NEAR(level().currentTime, 1200.0f - (Time::timeSinceLevelLoad() - level().startTimeOffset), 1e-3f);
  EXPECT_LT(level().currentTime, 1199.5f);
}

TEST_F(LevelRunTest, PauseDuringTheCountdownHoldsItUntilContinue) {
  select(1, 0, 1, 1);
  loadCarpark();
  runFor(1.5f);
  pressKeyUp(KeyCode::P);
  EXPECT_TRUE(level().PauseDialog.active);
  runFor(5.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(level().levelHasStarted);
  ASSERT_NE(counter(2), nullptr);
  EXPECT_TRUE(counter(2)->enabled());

  click(level().PauseDialog.Continue);
  step();
  EXPECT_FALSE(level().PauseDialog.active);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 1.0f);
  runFor(2.2f);
  EXPECT_FALSE(level().levelHasStarted);
  runFor(0.5f);
  EXPECT_TRUE(level().levelHasStarted);
}

struct LivesCase {
  int theme;
  int difficulty;
  int lives;
};

TEST_F(LevelRunTest, LivesFollowDifficultyAndTheme) {
  const LivesCase cases[] = {{0, 0, 6}, {0, 1, 3}, {0, 2, 1}, {1, 0, 12}, {1, 1, 6}, {1, 2, 3}, {0, 5, 1}, {1, 7, 3}};
  for (const LivesCase& c : cases) {
    SCOPED_TRACE("theme " + std::to_string(c.theme) + ", difficulty " + std::to_string(c.difficulty));
    select(1, c.theme, 1, c.difficulty);
    loadCarpark();
    step();
    EXPECT_EQ(level().lives, c.lives);
    EXPECT_EQ(level().livesByDifficulty, c.lives);
    EXPECT_EQ(level().lastLife, c.lives);
    EXPECT_FLOAT_EQ(level().timeTotal, 1200.0f);
  }
}

TEST_F(LevelRunTest, TrackIsChosenByThemeCarAndMission) {
  struct Case {
    int car, theme, mission;
    const char* track;
  };
  // The Channel takes two tracks per car; a car park one per mission.
  const Case cases[] = {{3, 1, 4, "M6"}, {3, 1, 3, "M5"}, {1, 1, 2, "M2"}, {2, 0, 7, "M7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    select(c.car, c.theme, c.mission, 1);
    loadCarpark();
    step();
    EXPECT_EQ(level().cTrack.Name, c.track);
    EXPECT_EQ(countObjects("M1") + countObjects("M8") + countObjects("M12"), 0);
    ASSERT_EQ(countObjects(c.track), 1);
    EXPECT_TRUE(GameObject::find(c.track)->activeInHierarchy());
    ASSERT_NE(GameObject::find("Player"), nullptr);
    // The car stands on the track's start, raised by its template's own height.
    const Vector3 start = level().cTrack.startPos->position();
    EXPECT_NEAR(car().transform().position().x, start.x, 1e-4f);
    EXPECT_NEAR(car().transform().position().y, start.y + carHeight(), 1e-4f);
    EXPECT_EQ(level().chassis.get(), car().transform().find("Car"));
  }
}

TEST_F(LevelRunTest, SelectionOutsideTheTracksIsClampedIntoRange) {
  select(9, 0, 40, 1);
  loadCarpark();
  step();
  EXPECT_EQ(level().CarID, 5);
  EXPECT_EQ(level().LoadMissionID, 17);
  EXPECT_EQ(level().cTrack.Name, "M18");
}

// Mission 8's sector runs from its first gate to its bay; the second gate made a start as well.
TEST_F(LevelRunTest, UnequalSectorStartsAndEndsAreReportedAndTheMissionStillRuns) {
  select(1, 0, 8, 1);
  engine::core::LogCapture log;
  loadCarpark();
  sectorZone("Gate_2").sectionTimeType = ZoneID::SectionTimeType::Start;
  step();
  EXPECT_EQ(log.count("[Section Timer]: Validity check failed. [Starts: 2] [Ends: 1] in Common's mission 8"), 1);
  EXPECT_EQ(level().zonesTotal, 3);
  EXPECT_EQ(level().zonesToComplete, 3);
  runCountdown();
}

// Mission 8's sector, which starts when its first gate is cleared, given `seconds` on normal; its
// second gate ends the sector, or starts one of its own.
class SectorTimerTest : public LevelRunTest {
 protected:
  void startSector(float seconds, ZoneID::SectionTimeType second = ZoneID::SectionTimeType::End) {
    select(1, 0, 8, 1);
    loadCarpark();
    sectorZone("Gate_1").GivenSectiontimeNormal = seconds;
    ZoneID& gate2 = sectorZone("Gate_2");
    gate2.sectionTimeType = second;
    gate2.GivenSectiontimeNormal = seconds;
    if (second == ZoneID::SectionTimeType::End) {
      sectorZone("Zone_3").sectionTimeType = ZoneID::SectionTimeType::None;
    }
    runCountdown();
    placeCar(zoneAt(1));
    step(3);
    ASSERT_EQ(level().currentZoneID, 2);
  }
  game::ui::HudElement& display() { return *level().outHUD.SectorTime; }
  // The displayed value for a remaining time, with the clock held still.
  std::string shownFor(float remaining) {
    Time::setTimeScale(0.0f);
    level().sectorTimer.offset = Time::timeSinceLevelLoad();
    level().sectorTimer.total = remaining;
    step();
    return label(level().outHUD.SectorTime);
  }
};

TEST_F(SectorTimerTest, DisplayRoundsHalvesToEvenAndClampsToRange) {
  startSector(10.0f);
  EXPECT_TRUE(display().isVisible);
  EXPECT_EQ(countObjects("gui_timer_start(Clone)"), 1);
  EXPECT_EQ(shownFor(8.5f), "8");
  EXPECT_EQ(shownFor(9.5f), "10");
  EXPECT_EQ(shownFor(8.4f), "8");
  EXPECT_EQ(shownFor(1500.0f), "1000");
  EXPECT_FALSE(level().sectorTimer.failed);
  EXPECT_EQ(shownFor(-2.0f), "0");
  EXPECT_TRUE(level().sectorTimer.failed);
}

TEST_F(SectorTimerTest, DisplayPulsesFromFourDown) {
  startSector(10.0f);
  auto minAlphaOver = [&](float remaining) {
    float lowest = 1.0f;
    shownFor(remaining);
    for (int i = 0; i < 40; ++i) {
      step();
      lowest = std::min(lowest, display().textNode()->color.a);
    }
    return lowest;
  };
  EXPECT_FLOAT_EQ(minAlphaOver(5.2f), 1.0f);
  EXPECT_LT(minAlphaOver(4.2f), 0.8f);
}

TEST_F(SectorTimerTest, RunningOutFailsForTheRestOfTheMission) {
  startSector(2.0f, ZoneID::SectionTimeType::Start);
  runFor(2.2f);
  EXPECT_TRUE(level().sectorTimer.failed);
  EXPECT_EQ(countObjects("gui_timer_failed(Clone)"), 1);
  EXPECT_FALSE(display().isVisible);
  // A later sector start does not bring the timer back.
  placeCar(zoneAt(2), -90.0f);
  runFor(1.0f);
  EXPECT_EQ(level().currentZoneID, 3);
  EXPECT_TRUE(level().sectorTimer.enabled);
  EXPECT_TRUE(level().sectorTimer.failed);
  EXPECT_FALSE(display().isVisible);
  EXPECT_EQ(countObjects("gui_timer_start(Clone)"), 0);
}

TEST_F(SectorTimerTest, SectorEndedInTimeShowsThePassedEffect) {
  startSector(10.0f);
  runFor(2.0f);
  placeCar(zoneAt(2), -90.0f);
  step(3);
  EXPECT_FALSE(level().sectorTimer.enabled);
  EXPECT_FALSE(level().sectorTimer.failed);
  EXPECT_EQ(countObjects("gui_timer_passed(Clone)"), 1);
  EXPECT_FALSE(display().isVisible);
}

// Mission 1's bay lies ahead of the car, towards -z.
TEST_F(LevelRunTest, MarkerRisesAsTheCarComesWithinSixMetres) {
  select(1, 0, 1, 1);
  loadCarpark();
  runCountdown();
  const Vector3 bay = zoneAt(1);
  auto marker = [] { return GameObject::find("arrowMarker")->transform().position(); };
  EXPECT_EQ(marker(), bay + Vector3(0, 1.25f, 0));
  EXPECT_FLOAT_EQ(level().arrowMarkerStaticHeight, bay.y + 1.25f);
  placeCar(bay + Vector3{0, 0, 6}, 180.0f);
  step();
  EXPECT_FLOAT_EQ(marker().y, bay.y + 1.25f);
  EXPECT_NEAR(level().p2zDist, 6.0f, 1e-3f);
  placeCar(bay + Vector3{0, 0, 3}, 180.0f);
  step();
  EXPECT_NEAR(marker().y, bay.y + 1.5f, 1e-3f);
  EXPECT_NEAR(level().activeZone->distance, 3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(marker().z, bay.z);
}

// Mission 4: a gate, then a bay. The speed shown is the car's own, in whole km/h.
TEST_F(LevelRunTest, DisplayShowsLivesZonesAndSpeed) {
  select(1, 0, 4, 1);
  loadCarpark();
  step();
  EXPECT_FALSE(level().showHud);
  EXPECT_FALSE(level().outHUD.Lives->isVisible);
  runCountdown();
  step();
  EXPECT_TRUE(level().showHud);
  EXPECT_TRUE(level().outHUD.Lives->isVisible);
  EXPECT_EQ(label(level().outHUD.Lives), "3");
  EXPECT_EQ(label(level().outHUD.Zones), "0/2");
  engine::input::Input::injectKey(KeyCode::UpArrow, true);
  runFor(1.5f);
  engine::input::Input::injectKey(KeyCode::UpArrow, false);
  level().lives = 2;
  step();
  const float kmh = level().speedometer;
  EXPECT_GT(kmh, 5.0f);
  EXPECT_EQ(label(level().outHUD.Speedometer),
            std::to_string(static_cast<int>(std::floor(kmh))) + "<size=14> km/h</size>");
  // Beside the speed: the gear and the time since the countdown ended.
  auto* gear = GameObject::find("HUD/GearReadout")->getComponent<game::mission::GearReadout>();
  auto* clock = GameObject::find("HUD/MissionTimeReadout")->getComponent<game::mission::MissionTimeReadout>();
  EXPECT_TRUE(gear->text()->enabled());
  EXPECT_EQ(gear->text()->text, "D");
  EXPECT_TRUE(clock->hudText()->enabled());
  EXPECT_EQ(clock->hudText()->text, "0:01");
  EXPECT_EQ(label(level().outHUD.Lives), "2");
  EXPECT_TRUE(level().outHUD.Lives->rumbling());
  placeCar(zoneAt(1), -90.0f);
  step(3);
  EXPECT_EQ(label(level().outHUD.Zones), "1/2");
  EXPECT_EQ(level().activeZone->id, 2);
  EXPECT_EQ(level().nguide->state, game::mission::GuideStateCollection::Cleared);
  level().lives = -1;
  step();
  EXPECT_EQ(label(level().outHUD.Lives), "0");
}

TEST_F(LevelRunTest, InterstitialIsPreparedOnlyWhenTheCounterIsAboveOne) {
  for (int aic : {1, 2}) {
    SCOPED_TRACE(aic);
    bridge_.clear();
    select(1, 0, 1, 1);
    IO::Settings::setAic(aic);
    loadCarpark();
    step();
    auto prepare = bridge_.lastCall("InterstitialManager", "prepare");
    EXPECT_EQ(prepare.has_value(), aic == 2);
    EXPECT_EQ(bridge_.lastCall("InterstitialManager", "loadAd").has_value(), aic == 2);
    if (prepare) {
      EXPECT_EQ(*prepare->args.at(0).asString(), "ca-app-pub-3940256099942544/1033173712");
    }
  }
}

TEST_F(LevelRunTest, StartReportIsSent) {
  select(1, 0, 1, 1);
  loadCarpark();
  step();
  EXPECT_EQ(reports("Start"), 1);
}

}  // namespace
