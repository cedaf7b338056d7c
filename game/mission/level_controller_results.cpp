// The second half of the level run: the end of a mission, its result dialogs, its rank and the
// choices that leave the scene.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"
#include "game/ads/interstitial_manager.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"
#include "game/mission/mission_outcome.h"
#include "game/mission/rank_control.h"
#include "game/mission/rank_rules.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

using data::IO;
using data::LevelLogState;
using engine::core::Time;
using engine::scene::SceneManager;

// ---- End check ----

void LevelController::checkEnd() {
  // Both flags guard the check: nothing ends before the countdown is over, and once
  // levelHasFinished is set below, later frames return here, so only one result dialog is started.
  if (!levelHasStarted || levelHasFinished) return;
  const bool outOfLives = lives <= 0;
  // currentTime holds the seconds left, not the seconds driven, so a value of exactly 0 already
  // counts as out of time.
  const bool outOfTime = MissionClock::outOfTime(currentTime);
  if (!outOfLives && !outOfTime && zonesToComplete > 0) return;
  levelHasFinished = true;
  // restart() and goNext() each add one to this counter. From the second such reload on, the next
  // mission end opens an interstitial and sets the count back to 0; leaving for the menu adds
  // nothing.
  if (IO::Settings::Aic() >= 2) {
    ads::InterstitialManager::OpenInterstitial();
    IO::Settings::setAic(0);
  }
  // Running out of lives or time wins over the last zone cleared in the same frame.
  if (outOfLives || outOfTime) {
    IO::LogLevelStatus(lsa, LevelLogState::Fail);
    startRoutine(dialogFinishFailed(true));
  } else {
    IO::LogLevelStatus(lsa, LevelLogState::Success);
    startRoutine(dialogFinishVictory(true));
  }
}

// ---- Dialogs ----

void LevelController::playDialogSound(const Ref<engine::audio::AudioSource>& audio) {
  if (audio && IO::Settings::Music() == 1) audio->play();
}

// Records the outcome before the first wait, so a failure is final as soon as the dialog starts.
// The buttons then follow one another BlendInOffset apart; with 0.15 s the three waits hold the
// choices back for about 0.45 s, because handleResultChoices() ignores this dialog until active is
// set.
engine::core::Routine LevelController::dialogFinishFailed(bool visible) {
  MissionOutcome::setFailed(ResultDialogs::failureReason(failedByStuck, lives));
  ResultDialogs::silenceAllBut(ResultDialogs::keptSounds(FinishFailed));
  playDialogSound(FinishFailed.Audio);
  hideDrivingControls(false);
  if (FinishFailed.Overlay) {
    FinishFailed.Overlay->setEnabled(true);
    startRoutine(dialogOverlay(visible, 1.0f, FinishFailed.Overlay));
  }
  slideIn(FinishFailed.Head);
  co_await engine::core::waitSeconds(BlendInOffset);
  slideIn(FinishFailed.Restart);
  co_await engine::core::waitSeconds(BlendInOffset);
  slideIn(FinishFailed.Exit);
  co_await engine::core::waitSeconds(BlendInOffset);
  FinishFailed.active = visible;
  // Must come after active is set: deterReason() reads the active flags of both dialogs to pick
  // its texts.
  deterReason();
}

engine::core::Routine LevelController::dialogFinishVictory(bool visible) {
  ResultDialogs::silenceAllBut(ResultDialogs::keptSounds(FinishVictory));
  playDialogSound(FinishVictory.Audio);
  hideDrivingControls(false);
  if (FinishVictory.Overlay) {
    FinishVictory.Overlay->setEnabled(true);
    startRoutine(dialogOverlay(visible, 1.0f, FinishVictory.Overlay));
  }
  slideIn(FinishVictory.Head);
  co_await engine::core::waitSeconds(BlendInOffset);
  // The choices wait for determineRank, which deterRank() sets after storing the rank.
  // handleResultChoices() tests the same flag, so no choice on this dialog can leave the scene
  // before the rank is dealt with.
  startRoutine(deterRank());
  while (!determineRank) co_await engine::core::endOfFrame();
  slideIn(FinishVictory.Restart);
  co_await engine::core::waitSeconds(BlendInOffset);
  if (hasNextMission()) {
    slideIn(FinishVictory.Next);
    co_await engine::core::waitSeconds(BlendInOffset);
  }
  slideIn(FinishVictory.Exit);
  FinishVictory.active = visible;
  deterReason();
}

// A button the scene leaves empty is skipped, while the waits around it still run.
void LevelController::slideIn(const Button& button) {
  if (button) startRoutine(Shwubble(button, true, static_cast<int>(button->shwubbleParameter.fromToSide)));
}

// The level run's slide of its dialog buttons: the text-button slide that leaves the button's
// clickable flag alone.
engine::core::Routine LevelController::Shwubble(Button button, bool flyIn, int dir) {
  // The button is taken by value because the routine outlives the call that starts it; a reference
  // could dangle across the waits.
  co_await ui::MenuTextButton::Shwubble(std::move(button), flyIn, dir);
}

// ---- Rank ----

int32_t LevelController::computeRank(int32_t L, float E, bool S, int32_t D) const {
  // A mission without a condition is ranked with both time limits at 0. Any theme other than 0
  // counts as 1.
  const data::Condition* mission = condition();
  RankRules::Mission m;
  m.theme = ThemeID == 0 ? 0 : 1;
  m.livesGiven = livesByDifficulty;
  m.timePerfect = mission ? mission->TimePerfect : 0.0f;
  m.timeGold = mission ? mission->TimeGold : 0.0f;
  return RankRules::rank(m, {L, E, S, D});
}

engine::core::Routine LevelController::deterRank() {
  // With a limit of 120 s and 45 s left, the mission took 75 s.
  const float elapsed = clock().elapsed(currentTime);
  const int32_t rank = computeRank(lives, elapsed, !sectorTimer.failed, IO::Settings::Difficulty());
  determinedRank = rank;
  // The rank is stored before the routine first yields, and the outcome is set as won only at the
  // end, so whoever sees a won result can rely on the storing step being over.
  storeRank(rank);
  co_await engine::core::endOfFrame();
  if (FinishVictory.rankControl) FinishVictory.rankControl->callRankAnim(rank);
  determineRank = true;
  MissionOutcome::setWon(rank, lives, elapsed);
}

void LevelController::storeRank(int32_t rank) {
  const std::string& car = carName();
  // LoadMissionID counts from 0 but the ranking counts from 1: the first mission is stored under
  // 1.
  const int32_t mission = LoadMissionID + 1;
  const int32_t difficulty = IO::Settings::Difficulty();
  const int32_t last = IO::Ranking::getMissionRank(car, ThemeID, mission);
  const int32_t lastDifficulty = IO::Ranking::getMissionDifficulty(car, ThemeID, mission);
  // Only Store writes. The other two cases leave the saved rank and its difficulty untouched and
  // just log why.
  switch (RankRules::storing(rank, difficulty, last, lastDifficulty)) {
    case RankRules::Storing::KeepHarder:
      engine::core::Log::info("[LevelController]:  Not saved because the acutal difficulty '" + std::to_string(difficulty) +
                              "' is lower than saved difficulty '" + std::to_string(lastDifficulty) + "'.");
      break;
    case RankRules::Storing::KeepBetter:
      engine::core::Log::info("[LevelController]: Rank not saved due a better was deteced");
      break;
    case RankRules::Storing::Store: IO::Ranking::setRank(car, ThemeID, mission, rank, difficulty); break;
  }
}

void LevelController::deterReason() {
  const data::Condition* mission = condition();
  ResultDialogs::Outcome outcome;
  outcome.failedShown = FinishFailed.active;
  outcome.victoryShown = FinishVictory.active;
  outcome.lives = lives;
  outcome.livesGiven = livesByDifficulty;
  outcome.stuck = failedByStuck;
  // Reaching the gold time exactly is already a miss: with TimeGold at 60, 60.0 s misses and 59.9
  // s does not. On difficulty 0, or without a condition, this reason is never given.
  outcome.goldMissed = mission && clock().elapsed(currentTime) >= mission->TimeGold && IO::Settings::Difficulty() > 0;
  outcome.sectorFailed = sectorTimer.failed;
  std::string text;
  // Each index adds a line break even when its text is empty, so text stays empty only if no
  // reason applies at all. In that case the element is destroyed below rather than left blank.
  for (size_t index : ResultDialogs::reasonTexts(outcome)) text += localized(index) + "\n";
  if (!outHUD.Reason) return;
  if (text.empty()) {
    engine::core::destroy(&outHUD.Reason->gameObject());
    return;
  }
  outHUD.Reason->setText(-1, text, false);
  outHUD.Reason->blend(true);
}

// ---- Choices ----

// Besides the buttons, Enter picks the highlighted choice (the first one when the dialog opens).
// Escape, the desktop's back key, leaves a result dialog as it is.
void LevelController::handleResultChoices() {
  using Choice = ResultDialogs::Choice;
  Choice choice = Choice::None;
  if (FinishFailed.active) {
    choice = ResultDialogs::choice(FinishFailed);
    // The keys are updated even when a button was clicked in the same frame, but the click wins.
    // The picked index follows the order of this list: 0 is Restart, 1 is Exit.
    const int picked = resultKeys_.update({FinishFailed.Restart, FinishFailed.Exit});
    if (choice == Choice::None && picked >= 0) choice = picked == 0 ? Choice::Restart : Choice::Exit;
  }
  if (choice == Choice::Restart) restart(LevelLogState::RestartOnFail);
  if (choice == Choice::Exit) exitToMenu();
  if (choice != Choice::None || !FinishVictory.active || !determineRank) return;
  const bool next = hasNextMission();
  choice = ResultDialogs::choice(FinishVictory, next);
  // keyed and byKey must keep the same order, since the picked index is looked up in byKey. With a
  // next mission, 0, 1 and 2 mean Next, Restart and Exit; without one, 0 and 1 mean Restart and
  // Exit.
  DialogKeys::Choices keyed{FinishVictory.Restart, FinishVictory.Exit};
  std::vector<Choice> byKey{Choice::Restart, Choice::Exit};
  if (next) {
    keyed.insert(keyed.begin(), FinishVictory.Next);
    byKey.insert(byKey.begin(), Choice::Next);
  }
  const int picked = resultKeys_.update(keyed);
  if (choice == Choice::None && picked >= 0) choice = byKey[static_cast<size_t>(picked)];
  switch (choice) {
    case Choice::Next: goNext(); break;
    case Choice::Restart: restart(LevelLogState::RestartOnSuccess); break;
    case Choice::Exit: exitToMenu(); break;
    case Choice::None: break;
  }
}

bool LevelController::hasNextMission() const {
  // CarID must be a valid index here. LoadMissionID counts from 0, so of five missions ID 3 still
  // has a next one (4 < 5) and ID 4 has none.
  const auto& missions = IO::Car[static_cast<size_t>(CarID)].Theme[ThemeID == 0 ? 0 : 1].Mission;
  return static_cast<size_t>(LoadMissionID + 1) < missions.size();
}

void LevelController::restart(LevelLogState report) {
  // Time scale and listener volume are global rather than part of the scene, so they are set
  // before the reload is requested.
  Time::setTimeScale(1.0f);
  engine::audio::AudioListener::setVolume(0.0f);
  IO::LogLevelStatus(lsa, report);
  showLoadOverlay();
  IO::Settings::setAic(IO::Settings::Aic() + 1);
  SceneManager::reloadActiveScene();
}

// A "Carpark" scene holds every track of its car; each "Channel" prefix has a scene of its own.
void LevelController::goNext() {
  Time::setTimeScale(1.0f);
  engine::audio::AudioListener::setVolume(0.0f);
  IO::Settings::setAic(IO::Settings::Aic() + 1);
  // The mission index moves on before either load is requested, and before the load string is
  // read.
  IO::State::setLoadMission(IO::State::LoadMission() + 1);
  showLoadOverlay();
  if (IO::State::LoadTheme() != 0) {
    SceneManager::loadScene(IO::State::getLoadString());
  } else {
    SceneManager::reloadActiveScene();
  }
}

void LevelController::exitToMenu() {
  Time::setTimeScale(1.0f);
  engine::audio::AudioListener::setVolume(0.0f);
  SceneManager::loadScene("loader_mm");
}

}  // namespace game::mission
