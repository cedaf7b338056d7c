// The end of a mission in the generated scene "Carpark_Common": the pause dialog, the end check,
// the result dialogs with their notes, the rank and how it is stored, the choices that leave the
// scene and the interstitial counter. The Channel's rules run on the same scene with the Channel
// selected: the level run takes the theme from the selection.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/mission/mission_time_readout.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"
#include "game/vehicle/mobile_car_controller.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Time;
using engine::input::KeyCode;
using engine::scene::SceneManager;
using game::data::IO;
using game::mission::LevelController;
using game::mission::MissionOutcome;

// Ends missions by writing the level run's own fields and stepping frames until the end check
// reacts, so no test has to drive a track. level() looks the controller up at each call, which
// lets one test call start() several times although the scene load replaces the controller.
class MissionEndTest : public parking::testing::MissionFixture {
 protected:
  // The selection is stored before the load because the level run reads it in its first frame. On
  // return the countdown is over and the mission clock is running.
  void start(int car = 1, int theme = 0, int mission = 2, int difficulty = 1) {
    select(car, theme, mission, difficulty);
    loadCarpark();
    runCountdown();
  }
  // Ends the run as won with these lives and elapsed seconds and waits for the dialog.
  void win(int lives, float elapsed, bool sectorFailed = false) {
    // The end check reads lives, so they must be above zero here; with zero lives the run would
    // end as failed even with no zones left.
    level().lives = lives;
    level().sectorTimer.failed = sectorFailed;
    // The clock keeps running after this call, so the time the run reports can lie a few frames
    // above the value given.
    setElapsed(elapsed);
    level().currentZoneID = level().zonesTotal + 1;
    level().zonesToComplete = 0;
    waitFor([&] { return level().FinishVictory.active; });
  }
  // Gives up after 300 frames. A failed ASSERT leaves just this helper, so the calling test still
  // goes on with its next line.
  void waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) step();
    ASSERT_TRUE(done());
    runFor(0.3f);  // the last button's slide
  }
  // A button counts as shown when the scene reference, the text it created and that text's enabled
  // flag are all there. The null checks come first so that an unassigned button reads as hidden.
  bool shown(const LevelController::Button& b) { return b && b->button && b->button->enabled(); }
  // Tells a removed note from an empty one: a missing object, or one already marked for
  // destruction but still findable, gives "<removed>", otherwise the text itself comes back.
  std::string note() {
    GameObject* reason = GameObject::find("Reason");
    if (!reason || reason->destroyRequested()) return "<removed>";
    return reason->getComponent<game::ui::HudElement>()->textNode()->text;
  }
};

// Time scale and listener volume are global, so leaving the pause has to put both back to 1; the
// test checks them on either side of the "continue" click.
TEST_F(MissionEndTest, PauseStopsTimeAndSoundAndContinueRestoresThem) {
  start();
  pressKeyUp(KeyCode::Escape);
  // Read after the key was handled, so that the stopped clock can be compared for equality a
  // second of frames later.
  const float clock = level().currentTime;
  runFor(1.0f);
  EXPECT_TRUE(level().PauseDialog.active);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.0f);
  EXPECT_FLOAT_EQ(level().currentTime, clock);
  EXPECT_FALSE(level().showHud);
  for (const auto* b : {&level().PauseDialog.Head, &level().PauseDialog.Continue, &level().PauseDialog.Restart,
                        &level().PauseDialog.Exit}) {
    EXPECT_TRUE(shown(*b));
  }
  EXPECT_TRUE(level().PauseDialog.Overlay->enabled());

  click(level().PauseDialog.Continue);
  EXPECT_FALSE(level().PauseDialog.active);
  EXPECT_FALSE(shown(level().PauseDialog.Continue));
  EXPECT_FALSE(level().PauseDialog.Overlay->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 1.0f);
  runFor(0.5f);
  // currentTime counts down. Half a second of frames must take more than 0.4 s off it, which
  // leaves a tenth of a second for uneven frames.
  EXPECT_LT(level().currentTime, clock - 0.4f);
  EXPECT_TRUE(level().showHud);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "");
}

TEST_F(MissionEndTest, DrivingControlsShowOnlyWhilePlaying) {
  // Does the steps of start() by hand, because the first check needs the state before the
  // countdown has ended.
  select(1, 0, 2, 1);
  loadCarpark();
  step();
  ASSERT_TRUE(level().hudControl);
  // This reference may be kept through the test since no scene is loaded after this point.
  auto& controls = *level().hudControl;
  EXPECT_FALSE(controls.enableControls);
  runCountdown();
  EXPECT_TRUE(controls.enableControls);
  pressKeyUp(KeyCode::Escape);
  EXPECT_FALSE(controls.enableControls);
  click(level().PauseDialog.Continue);
  EXPECT_TRUE(controls.enableControls);
  level().lives = 0;
  step(2);
  EXPECT_FALSE(controls.enableControls);
}

// The restart is requested at once and the time scale is back at 1, so the reloaded scene does not
// begin frozen.
TEST_F(MissionEndTest, PauseRestartReloadsTheSceneWithoutCountingAnInterstitial) {
  start();
  // Starts from 1 so that a wrong count would show as 2 and a wrong reset as 0.
  IO::Settings::setAic(1);
  pressKeyUp(KeyCode::P);
  click(level().PauseDialog.Restart);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Carpark_Common");
  EXPECT_EQ(reports("RestartOnPause"), 1);
  EXPECT_EQ(IO::Settings::Aic(), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// Leaving from the pause sends a "Cancel" report, unlike the exit from the failure dialog, which
// sends none.
TEST_F(MissionEndTest, PauseExitGoesToTheMenuLoaderWithACancelReport) {
  start();
  pressKeyUp(KeyCode::Escape);
  click(level().PauseDialog.Exit);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
  EXPECT_EQ(reports("Cancel"), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MissionEndTest, LoadOverlayCoversTheScreen) {
  start();
  // Called directly, without a dialog: the overlay of the pause dialog is reused as the cover,
  // opaque and grey, while the "Loading" object is switched on.
  level().showLoadOverlay();
  EXPECT_TRUE(GameObject::find("Loading")->activeSelf());
  auto& overlay = *level().PauseDialog.Overlay;
  EXPECT_EQ(overlay.color, engine::core::Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(overlay.transform().position().z, 29.0f);
  EXPECT_TRUE(overlay.enabled());
}

// Runs twice, once per result dialog. The second start() loads a new scene, so the failed run
// leaves nothing behind for the won one.
TEST_F(MissionEndTest, BackDuringTheResultDialogsDoesNothing) {
  start();
  level().lives = 0;
  waitFor([&] { return level().FinishFailed.active; });
  pressKeyUp(KeyCode::Escape);
  EXPECT_FALSE(level().PauseDialog.active);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  start();
  win(3, 10.0f);
  pressKeyUp(KeyCode::Escape);
  EXPECT_FALSE(level().PauseDialog.active);
}

TEST_F(MissionEndTest, RunningOutOfLivesWinsOverTheLastZoneInTheSameFrame) {
  start();
  // Both end conditions are written before the next frame, so a single end check sees them
  // together and its order of tests decides: lives come before zones.
  level().lives = 0;
  level().zonesToComplete = 0;
  waitFor([&] { return level().FinishFailed.active; });
  EXPECT_FALSE(level().FinishVictory.active);
  EXPECT_EQ(reports("Fail"), 1);
  EXPECT_EQ(reports("Success"), 0);
  EXPECT_EQ(MissionOutcome::line(), "result: failed reason=lives");
  EXPECT_TRUE(level().FinishFailed.Overlay->enabled());
  runFor(0.5f);
  // The overlay fades in. By now it has had the 0.3 s inside waitFor() and this further half
  // second, and its alpha must stand at 0.65.
  EXPECT_NEAR(level().FinishFailed.Overlay->color.a, 0.65f, 1e-3f);
}

// The scene's music is both muted and stopped, while the dialog's own source must still be heard,
// so muting may not reach that source.
TEST_F(MissionEndTest, FailureDialogSilencesTheSceneAndPlaysItsSound) {
  start();
  auto* music = GameObject::find("Music")->getComponent<engine::audio::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  level().lives = 0;
  waitFor([&] { return level().FinishFailed.active; });
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(level().FinishFailed.Audio->isPlaying());
  for (const auto* b : {&level().FinishFailed.Head, &level().FinishFailed.Restart, &level().FinishFailed.Exit}) {
    EXPECT_TRUE(shown(*b));
    // Buttons slide in from elsewhere; the wait in waitFor() covers the slide, after which x must
    // equal the configured position.
    EXPECT_NEAR((*b)->transform().position().x, (*b)->Position.x, 1e-4f);
  }
}

TEST_F(MissionEndTest, MusicSettingOffMutesTheSceneMusicAtStart) {
  select(1, 0, 2, 1);
  // Has to follow select(), which switches music on again, and precede the load, because the
  // setting is read when the level starts.
  IO::Settings::setMusic(0);
  loadCarpark();
  step();
  auto* music = GameObject::find("Music")->getComponent<engine::audio::AudioSource>();
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(MissionEndTest, FailureNotesAndOutcomeNameTheReason) {
  struct Case {
    const char* how;
    const char* note;
    const char* outcome;
  };
  // Running out of time is the one reason without a note: the text object is removed instead, and
  // just the outcome line tells why the run failed.
  const Case cases[] = {{"lives", "No lives left.\n", "result: failed reason=lives"},
                        {"stuck", "Your car got stuck.\n", "result: failed reason=stuck"},
                        {"time", "<removed>", "result: failed reason=time"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    start();
    const std::string how = c.how;
    if (how == "time") {
      // Moves the clock's start far back, so the next frames find the mission time used up while
      // lives remain.
      setElapsed(1200.5f);
    } else {
      level().lives = 0;
      // Being stuck also ends the run through zero lives; the flag merely changes which note and
      // which reason are given.
      level().failedByStuck = how == "stuck";
    }
    waitFor([&] { return level().FinishFailed.active; });
    EXPECT_EQ(note(), c.note);
    EXPECT_EQ(MissionOutcome::line(), c.outcome);
  }
}

// The notes add up in a fixed order: time, lives, sector. With 2 of 3 lives, 40 s against 35 s and
// a failed sector, all three lines appear. On easy the same 40 s brings no time note.
TEST_F(MissionEndTest, VictoryNotesExplainWhatWasMissed) {
  struct Case {
    int difficulty;
    int lives;
    float elapsed;
    bool sectorFailed;
    const char* note;
  };
  // Common's mission 2: gold time 35 s; three lives on normal, six on easy.
  const Case cases[] = {{1, 3, 10.0f, false, "<removed>"},
                        {1, 2, 40.0f, true,
                         "Too slow for the gold time.\nYou lost lives on the way.\nThe sector time ran out.\n"},
                        {1, 3, 40.0f, false, "Too slow for the gold time.\n"},
                        {0, 6, 40.0f, false, "<removed>"},
                        {0, 5, 10.0f, false, "You lost lives on the way.\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    start(1, 0, 2, c.difficulty);
    win(c.lives, c.elapsed, c.sectorFailed);
    EXPECT_EQ(note(), c.note);
    // Without a note the element is gone, so its visibility can be checked just in the other
    // cases.
    if (std::string(c.note) != "<removed>") {
      EXPECT_TRUE(level().outHUD.Reason->isVisible);
    }
  }
}

// On normal, Carpark gives rank 4 for 3 lives in exactly 35 s, so the gold time itself still
// counts. With 2 lives, 30 s gives 3 and 36 s gives 2. Hard asks for the perfect time: 25 s gives
// 4 and 30 s gives 3. Easy ignores time, as 900 s still gives 4. A failed sector costs a rank in
// the pairs that differ in nothing else.
TEST_F(MissionEndTest, RankTablesOfBothThemes) {
  struct Case {
    int theme, difficulty, lives;
    float elapsed;
    bool sectorOk;
    int rank;
  };
  // Carpark: Common's mission 2 (perfect 25 s, gold 35 s), lives 6/3/1.
  // Channel: Common's mission 1 (perfect 65 s, gold 100 s), lives 12/6/3.
  const Case cases[] = {
      {0, 0, 6, 900, true, 4},  {0, 0, 6, 900, false, 3}, {0, 0, 4, 9, true, 3},   {0, 0, 3, 9, true, 2},
      {0, 0, 2, 9, true, 2},    {0, 0, 1, 9, true, 1},    {0, 1, 3, 35, true, 4},  {0, 1, 3, 35, false, 3},
      {0, 1, 2, 30, true, 3},   {0, 1, 2, 36, true, 2},   {0, 1, 1, 30, false, 2}, {0, 1, 1, 36, true, 1},
      {0, 2, 1, 25, true, 4},   {0, 2, 1, 30, true, 3},   {0, 2, 1, 30, false, 2}, {0, 2, 1, 36, true, 2},
      {0, 2, 1, 36, false, 1},  {0, 3, 1, 10, true, 0},   {1, 0, 10, 900, true, 4}, {1, 0, 12, 9, false, 3},
      {1, 0, 6, 9, false, 3},   {1, 0, 5, 9, true, 2},    {1, 0, 2, 9, true, 2},   {1, 0, 1, 9, true, 1},
      {1, 1, 4, 100, true, 4},  {1, 1, 4, 100, false, 3}, {1, 1, 2, 90, true, 3},  {1, 1, 2, 101, true, 2},
      {1, 1, 1, 90, true, 2},   {1, 1, 1, 101, true, 1},  {1, 2, 2, 65, true, 4},  {1, 2, 2, 80, true, 3},
      {1, 2, 2, 80, false, 2},  {1, 2, 1, 101, true, 2},  {1, 2, 1, 101, false, 1}, {1, 5, 3, 10, true, 0},
  };
  // The scene's level run, held before its first frame: the rank reads only the fields set here.
  loadCarpark();
  // The pointer stays good for the whole loop because no case loads a scene.
  LevelController* lc = &level();
  lc->setEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE("theme " + std::to_string(c.theme) + " D" + std::to_string(c.difficulty) + " L" +
                 std::to_string(c.lives) + " E" + std::to_string(c.elapsed) + (c.sectorOk ? " S" : " -"));
    lc->ThemeID = c.theme;
    lc->CarID = 0;
    // The run counts missions from zero while the selection counts from one, so Carpark's mission
    // 2 is index 1 and the Channel's mission 1 is index 0.
    lc->LoadMissionID = c.theme == 0 ? 1 : 0;
    const int base = c.theme == 0 ? 3 : 6;
    // Carpark, base 3, gives 6, 3 and 1 lives; the Channel, base 6, gives 12, 6 and 3.
    // Difficulties 3 and 5 take the hard value too, yet their expected rank is 0, since they lie
    // outside the table.
    lc->livesByDifficulty = c.difficulty == 0 ? 2 * base : (c.difficulty == 1 ? base : (c.theme == 0 ? 1 : base / 2));
    EXPECT_EQ(lc->computeRank(c.lives, c.elapsed, c.sectorOk, c.difficulty), c.rank);
  }
}

// A better rank replaces the old one even from a lower difficulty: stored 2 on hard gives way to 3
// on easy. At equal rank the difficulty decides, so 3 on normal replaces 3 on easy but not 3 on
// hard.
TEST_F(MissionEndTest, OnlyABetterRankOrTheSameAtNoLowerDifficultyIsStored) {
  struct Case {
    // No value means that the mission has no stored result before the run.
    std::optional<int> storedRank;
    int storedDifficulty;
    int difficulty;
    int lives;
    int rank;
    int keptRank;
    int keptDifficulty;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, 0, 1, 3, 4, 4, 1, nullptr},
      {3, 2, 1, 2, 3, 3, 2,
       "[LevelController]:  Not saved because the acutal difficulty '1' is lower than saved difficulty '2'."},
      {3, 0, 1, 2, 3, 3, 1, nullptr},
      {2, 2, 0, 4, 3, 3, 0, nullptr},
      {4, 1, 1, 2, 3, 4, 1, "[LevelController]: Rank not saved due a better was deteced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptRank);
    // The store outlives scene loads, so the result of the case before must go, both the rank and
    // its difficulty.
    store_.deleteKey(IO::Ranking::rankKey("Common", 0, 2));
    store_.deleteKey(IO::Ranking::difficultyKey("Common", 0, 2));
    if (c.storedRank) IO::Ranking::setRank("Common", 0, 2, *c.storedRank, c.storedDifficulty);
    start(1, 0, 2, c.difficulty);
    // Opened after start() so that it records just what the end of the mission logs.
    engine::core::LogCapture log;
    // At 10 s the time is within gold, so the lives alone set the rank: 2 of 3 on normal, or 4 of
    // 6 on easy, give 3.
    win(c.lives, 10.0f);
    EXPECT_EQ(level().determinedRank, c.rank);
    EXPECT_EQ(IO::Ranking::getMissionRank("Common", 0, 2), c.keptRank);
    EXPECT_EQ(IO::Ranking::getMissionDifficulty("Common", 0, 2), c.keptDifficulty);
    if (c.line) {
      EXPECT_EQ(log.count(c.line), 1);
    } else {
      EXPECT_FALSE(log.contains("Not saved"));
      EXPECT_FALSE(log.contains("Rank not saved"));
    }
  }
}

TEST_F(MissionEndTest, WonOutcomeCarriesRankLivesAndTime) {
  start();
  win(2, 20.0f);
  // One life lost and 20 s, within the gold time of 35 s, make rank 3.
  EXPECT_EQ(MissionOutcome::line(), "result: won rank=3 lives=2 time=20.0");
  EXPECT_TRUE(level().determineRank);
  EXPECT_EQ(reports("Success"), 1);
}

TEST_F(MissionEndTest, NextIsOfferedOnlyWhenTheThemeHasAnotherMission) {
  // Mission 18 is the last of its theme, so there is nothing to go on to.
  start(1, 0, 18, 1);
  win(3, 10.0f);
  EXPECT_FALSE(shown(level().FinishVictory.Next));
  // Clicks where the hidden button lies: being invisible is not enough, it must not react either.
  clickAt(level().FinishVictory.Next->button->getScreenRect().center());
  step();
  EXPECT_EQ(SceneManager::lastRequestedScene(), "");

  start(1, 0, 17, 1);
  // Set to zero so that the one count added by choosing "next" can be read as 1.
  IO::Settings::setAic(0);
  win(3, 10.0f);
  ASSERT_TRUE(shown(level().FinishVictory.Next));
  click(level().FinishVictory.Next);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Carpark_Common");
  EXPECT_EQ(IO::State::LoadMission(), 18);
  EXPECT_EQ(IO::Settings::Aic(), 1);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.0f);
}

TEST_F(MissionEndTest, NextInTheChannelLoadsTheSceneOfTheNextPrefix) {
  // The mission begins in the Carpark scene with the Channel selected. Going from mission 2 to 3
  // must change the requested scene to the one mission 3 belongs to, not repeat the loaded one.
  start(1, 1, 2, 1);
  win(6, 10.0f);
  click(level().FinishVictory.Next);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Channel_B");
  EXPECT_EQ(IO::State::LoadMission(), 3);
}

// One chain of three runs, because the counter must grow across reloads: the restart after the
// failure makes it 1, the one after the victory makes it 2.
TEST_F(MissionEndTest, RestartAndExitFromTheResultDialogs) {
  start();
  level().lives = 0;
  waitFor([&] { return level().FinishFailed.active; });
  click(level().FinishFailed.Restart);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Carpark_Common");
  EXPECT_EQ(reports("RestartOnFail"), 1);
  EXPECT_EQ(IO::Settings::Aic(), 1);

  // This frame carries out the requested load. The new controller has lost the report address, so
  // routeReports() must follow it.
  step();
  routeReports();
  runCountdown();
  win(3, 10.0f);
  click(level().FinishVictory.Restart);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Carpark_Common");
  EXPECT_EQ(reports("RestartOnSuccess"), 1);
  EXPECT_EQ(IO::Settings::Aic(), 2);

  step();
  routeReports();
  runCountdown();
  level().lives = 0;
  waitFor([&] { return level().FinishFailed.active; });
  // The client keeps its addresses over reloads, so the count before the exit is needed to show
  // that the exit adds none.
  const size_t sent = http_.urls.size();
  click(level().FinishFailed.Exit);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
  EXPECT_EQ(http_.urls.size(), sent);
  EXPECT_FLOAT_EQ(engine::audio::AudioListener::volume(), 0.0f);
}

TEST_F(MissionEndTest, InterstitialOpensWhenTheMissionEndsWithTheCounterAtTwo) {
  for (int aic : {1, 2}) {
    SCOPED_TRACE(aic);
    select(1, 0, 2, 1);
    // Written before the load; start() selects the same mission again but does not touch the
    // counter.
    IO::Settings::setAic(aic);
    start();
    // Drops what the load and the countdown sent, so the call found below can come just from the
    // end of the mission.
    bridge_.clear();
    level().lives = 0;
    step(2);
    EXPECT_EQ(bridge_.lastCall("InterstitialManager", "openInterstitial").has_value(), aic == 2);
    // Opening the interstitial resets the counter to 0. With 1 it stays 1, as the end of a mission
    // does not count by itself; the choice made in the dialog does.
    EXPECT_EQ(IO::Settings::Aic(), aic == 2 ? 0 : aic);
  }
}

// A new run starts without a result.
class MissionOutcomeLine : public parking::testing::GameFixture {};

// The time is rounded to one decimal: 12.34 gives 12.3 and 7.96 gives 8.0. Later calls replace the
// earlier result, whether won or failed.
TEST_F(MissionOutcomeLine, FormatsTheFinalResult) {
  EXPECT_FALSE(MissionOutcome::isFinal());
  EXPECT_EQ(MissionOutcome::line(), "");
  MissionOutcome::setWon(4, 3, 12.34f);
  EXPECT_EQ(MissionOutcome::line(), "result: won rank=4 lives=3 time=12.3");
  MissionOutcome::setWon(1, 12, 7.96f);
  EXPECT_EQ(MissionOutcome::line(), "result: won rank=1 lives=12 time=8.0");
  for (const char* reason : {"lives", "time", "stuck"}) {
    MissionOutcome::setFailed(reason);
    EXPECT_EQ(MissionOutcome::line(), std::string("result: failed reason=") + reason);
  }
}

}  // namespace

namespace {

// The dialogs by keys alone: Escape and P close the pause dialog they opened, the arrows move the
// highlight and Enter picks it, in the pause dialog and in both result dialogs.
TEST_F(MissionEndTest, KeysOpenCloseAndPickInTheDialogs) {
  start();
  for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
    pressKeyUp(key);
    EXPECT_TRUE(level().PauseDialog.active);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // The same key closes what it opened, so each press must be taken once; handled twice in a
    // frame it would leave the dialog as it was.
    pressKeyUp(key);
    EXPECT_FALSE(level().PauseDialog.active) << static_cast<int>(key);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  }
  pressKeyUp(KeyCode::P);
  pressKeyUp(KeyCode::Return);  // "continue" is highlighted when the dialog opens
  EXPECT_FALSE(level().PauseDialog.active);
  pressKeyUp(KeyCode::P);
  // Two steps down lead from "continue" over "restart" to "exit".
  pressKeyUp(KeyCode::DownArrow);
  pressKeyUp(KeyCode::DownArrow);
  EXPECT_EQ(level().PauseDialog.Exit->button->color, game::mission::DialogKeys::kHighlight);
  EXPECT_NE(level().PauseDialog.Continue->button->color, game::mission::DialogKeys::kHighlight);
  pressKeyUp(KeyCode::Return);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
  EXPECT_EQ(reports("Cancel"), 1);

  // Boots a new run, because the key press before has asked for the menu's loader.
  restart();
  start();
  level().lives = 0;
  waitFor([&] { return level().FinishFailed.active; });
  // No arrow is pressed first, so "restart" must be highlighted when the failure dialog opens.
  pressKeyUp(KeyCode::Return);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "Carpark_Common");
  EXPECT_EQ(reports("RestartOnFail"), 1);

  restart();
  start();
  win(3, 10.0f);
  pressKeyUp(KeyCode::RightArrow);  // from "next" in the middle to "menu" on its right
  pressKeyUp(KeyCode::KeypadEnter);
  EXPECT_EQ(SceneManager::lastRequestedScene(), "loader_mm");
}

}  // namespace

namespace {

TEST_F(MissionEndTest, TheVictoryDialogShowsTheMissionTimeAndTheHudClockGoes) {
  start();
  step();
  // Fetched before the win, while the HUD clock still shows; the same component later switches to
  // its victory text.
  auto* readout = GameObject::find("HUD/MissionTimeReadout")->getComponent<game::mission::MissionTimeReadout>();
  ASSERT_NE(readout, nullptr);
  EXPECT_TRUE(readout->hudText()->enabled());
  EXPECT_FALSE(readout->victoryText()->enabled());
  win(3, 72.46f);
  EXPECT_FALSE(readout->hudText()->enabled());
  ASSERT_TRUE(readout->victoryText()->enabled());
  // The readout cuts off instead of rounding: 72.46 s is 1 min 12.46 s and shows 12.4. In the same
  // way 599.99 s stays 9:59, and a negative time is held at zero.
  EXPECT_EQ(readout->victoryText()->text, "Time  1:12.4");
  EXPECT_EQ(game::mission::MissionTimeReadout::clockText(599.99f, false), "9:59");
  EXPECT_EQ(game::mission::MissionTimeReadout::clockText(-1.0f, true), "0:00.0");
}

}  // namespace
