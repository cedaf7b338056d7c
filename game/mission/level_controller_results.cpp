// The second half of the level run: the end of a mission, its result dialogs, its rank and the
// choices that leave the scene.
#include <algorithm>
#include <cmath>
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
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

using data::IO;
using data::LevelLogState;
using engine::core::Time;
using engine::scene::SceneManager;

namespace {

bool onObjectNamed(const engine::audio::AudioSource& source, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), source.gameObject().name()) != names.end();
}

template <class T>
void addObjectName(std::vector<std::string>& names, const engine::core::Ref<T>& component) {
  if (component) names.push_back(component->gameObject().name());
}

}  // namespace

// ---- End check ----

void LevelController::checkEnd() {
  if (!levelHasStarted || levelHasFinished) return;
  const bool outOfLives = lives <= 0;
  const bool outOfTime = currentTime <= 0.0f;
  if (!outOfLives && !outOfTime && zonesToComplete > 0) return;
  levelHasFinished = true;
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

void LevelController::muteAllSoundsExcept(const std::vector<std::string>& keptNames) {
  for (engine::audio::AudioSource* source : std::vector<engine::audio::AudioSource*>(engine::audio::AudioSource::all())) {
    if (onObjectNamed(*source, keptNames)) continue;
    source->mute = true;
    source->stop();
  }
}

void LevelController::playDialogSound(const Ref<engine::audio::AudioSource>& audio) {
  if (audio && IO::Settings::Music() == 1) audio->play();
}

engine::core::Routine LevelController::dialogFinishFailed(bool visible) {
  MissionOutcome::setFailed(failedByStuck ? "stuck" : (lives <= 0 ? "lives" : "time"));
  std::vector<std::string> kept;
  addObjectName(kept, FinishFailed.Audio);
  muteAllSoundsExcept(kept);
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
  deterReason();
}

engine::core::Routine LevelController::dialogFinishVictory(bool visible) {
  std::vector<std::string> kept;
  addObjectName(kept, FinishVictory.Audio);
  if (FinishVictory.rankControl) {
    addObjectName(kept, FinishVictory.rankControl->AudioStar);
    addObjectName(kept, FinishVictory.rankControl->AudioPerfect);
  }
  muteAllSoundsExcept(kept);
  playDialogSound(FinishVictory.Audio);
  hideDrivingControls(false);
  if (FinishVictory.Overlay) {
    FinishVictory.Overlay->setEnabled(true);
    startRoutine(dialogOverlay(visible, 1.0f, FinishVictory.Overlay));
  }
  slideIn(FinishVictory.Head);
  co_await engine::core::waitSeconds(BlendInOffset);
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

void LevelController::slideIn(const Button& button) {
  if (button) startRoutine(Shwubble(button, true, static_cast<int>(button->shwubbleParameter.fromToSide)));
}

// The level run's slide of its dialog buttons: the text-button slide that leaves the button's
// clickable flag alone.
engine::core::Routine LevelController::Shwubble(Button button, bool flyIn, int dir) {
  co_await ui::MenuTextButton::Shwubble(std::move(button), flyIn, dir);
}

// ---- Rank ----

int32_t LevelController::computeRank(int32_t L, float E, bool S, int32_t D) const {
  const data::Condition* mission = condition();
  const float TP = mission ? mission->TimePerfect : 0.0f;
  const float TG = mission ? mission->TimeGold : 0.0f;
  const int32_t LB = livesByDifficulty;
  const bool gold = E <= TG;
  auto firstOf = [](bool r4, bool r3, bool r2) { return r4 ? 4 : (r3 ? 3 : (r2 ? 2 : 0)); };
  int32_t rank = 0;
  if (ThemeID == 0) {
    switch (D) {
      case 0: rank = firstOf(L == LB && S, L >= LB - 2, L >= static_cast<int32_t>(std::ceil(LB / 3.0f))); break;
      case 1: rank = firstOf(L == LB && gold && S, L >= LB - 1 && gold, L >= LB - 1 || gold); break;
      case 2: rank = firstOf(L == 1 && E <= TP && S, L == 1 && gold && S, L == 1 && (gold || S)); break;
      default: return 0;
    }
  } else {
    switch (D) {
      case 0: rank = firstOf(L >= LB - 2 && S, L >= LB - 6, L >= 2); break;
      case 1: rank = firstOf(L >= LB - 2 && gold && S, L >= LB - 4 && gold, L >= 2 || gold); break;
      case 2: rank = firstOf(L >= 2 && E <= TP && S, L >= 2 && gold && S, L >= 1 && (gold || S)); break;
      default: return 0;
    }
  }
  return rank == 0 && L >= 1 ? 1 : rank;
}

engine::core::Routine LevelController::deterRank() {
  const float elapsed = timeTotal - currentTime;
  const int32_t rank = computeRank(lives, elapsed, !sectorTimer.failed, IO::Settings::Difficulty());
  determinedRank = rank;
  storeRank(rank);
  co_await engine::core::endOfFrame();
  if (FinishVictory.rankControl) FinishVictory.rankControl->callRankAnim(rank);
  determineRank = true;
  MissionOutcome::setWon(rank, lives, elapsed);
}

void LevelController::storeRank(int32_t rank) {
  const std::string& car = carName();
  const int32_t mission = LoadMissionID + 1;
  const int32_t difficulty = IO::Settings::Difficulty();
  const int32_t last = IO::Ranking::getMissionRank(car, ThemeID, mission);
  if (rank == last) {
    const int32_t lastDifficulty = IO::Ranking::getMissionDifficulty(car, ThemeID, mission);
    if (difficulty < lastDifficulty) {
      engine::core::Log::info("[LevelController]:  Not saved because the acutal difficulty '" + std::to_string(difficulty) +
                              "' is lower than saved difficulty '" + std::to_string(lastDifficulty) + "'.");
      return;
    }
    IO::Ranking::setRank(car, ThemeID, mission, rank, difficulty);
  } else if (rank < last) {
    engine::core::Log::info("[LevelController]: Rank not saved due a better was deteced");
  } else {
    IO::Ranking::setRank(car, ThemeID, mission, rank, difficulty);
  }
}

void LevelController::deterReason() {
  const data::Condition* mission = condition();
  const float elapsed = timeTotal - currentTime;
  std::string text;
  auto add = [&](bool shown, size_t index) {
    if (shown) text += localized(index) + "\n";
  };
  add(FinishFailed.active && lives <= 0 && !failedByStuck, 3);
  add(FinishFailed.active && failedByStuck, 6);
  add(FinishVictory.active && mission && elapsed >= mission->TimeGold && IO::Settings::Difficulty() > 0, 5);
  add(FinishVictory.active && lives > 0 && lives < livesByDifficulty, 4);
  add(FinishVictory.active && sectorTimer.failed, 2);
  if (!outHUD.Reason) return;
  if (text.empty()) {
    engine::core::destroy(&outHUD.Reason->gameObject());
    return;
  }
  outHUD.Reason->setText(-1, text, false);
  outHUD.Reason->blend(true);
}

// ---- Choices ----

void LevelController::handleResultChoices() {
  if (FinishFailed.active) {
    if (ui::pressed(FinishFailed.Restart)) {
      restart(LevelLogState::RestartOnFail);
    } else if (ui::pressed(FinishFailed.Exit)) {
      exitToMenu();
    }
  }
  if (FinishVictory.active && determineRank) {
    if (hasNextMission() && ui::pressed(FinishVictory.Next)) {
      goNext();
    } else if (ui::pressed(FinishVictory.Restart)) {
      restart(LevelLogState::RestartOnSuccess);
    } else if (ui::pressed(FinishVictory.Exit)) {
      exitToMenu();
    }
  }
}

bool LevelController::hasNextMission() const {
  const auto& missions = IO::Car[static_cast<size_t>(CarID)].Theme[ThemeID == 0 ? 0 : 1].Mission;
  return static_cast<size_t>(LoadMissionID + 1) < missions.size();
}

void LevelController::restart(LevelLogState report) {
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
