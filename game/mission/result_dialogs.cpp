/*
 * Works out what a result dialog says, which sounds outlast its opening and which button was
 * chosen. The functions hold no state and take the run's outcome or the dialog's parts as
 * arguments. keptSounds gathers object names, the form in which silenceAllBut takes its
 * exceptions.
 */
#include "game/mission/result_dialogs.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/mission/rank_control.h"
#include "game/ui/menu_text_button.h"

namespace game::mission {

namespace {

template <class T>
void addObjectName(std::vector<std::string>& names, const engine::core::Ref<T>& component) {
  if (component) names.push_back(component->gameObject().name());
}

}  // namespace

std::vector<size_t> ResultDialogs::reasonTexts(const Outcome& o) {
  std::vector<size_t> texts;
  auto add = [&](bool shown, size_t index) {
    if (shown) texts.push_back(index);
  };
  // A stuck car hides the lives reason: with no lives left and stuck set, a failed run lists 6 and
  // not 3.
  add(o.failedShown && o.lives <= 0 && !o.stuck, 3);
  add(o.failedShown && o.stuck, 6);
  add(o.victoryShown && o.goldMissed, 5);
  add(o.victoryShown && o.lives > 0 && o.lives < o.livesGiven, 4);
  add(o.victoryShown && o.sectorFailed, 2);
  return texts;
}

const char* ResultDialogs::failureReason(bool stuck, int32_t lives) {
  if (stuck) return "stuck";
  // "time" is what remains once the other two are ruled out; no clock is looked at here.
  return lives <= 0 ? "lives" : "time";
}

std::vector<std::string> ResultDialogs::keptSounds(const FinishFailedProps& dialog) {
  std::vector<std::string> kept;
  addObjectName(kept, dialog.Audio);
  return kept;
}

std::vector<std::string> ResultDialogs::keptSounds(const FinishVictoryProps& dialog) {
  std::vector<std::string> kept;
  addObjectName(kept, dialog.Audio);
  if (dialog.rankControl) {
    addObjectName(kept, dialog.rankControl->AudioStar);
    addObjectName(kept, dialog.rankControl->AudioPerfect);
  }
  return kept;
}

void ResultDialogs::silenceAllBut(const std::vector<std::string>& keptNames) {
  using engine::audio::AudioSource;
  // Loops over a copy, so a change to the list while sources are stopped can't upset the loop.
  for (AudioSource* source : std::vector<AudioSource*>(AudioSource::all())) {
    if (std::find(keptNames.begin(), keptNames.end(), source->gameObject().name()) != keptNames.end()) continue;
    source->mute = true;
    source->stop();
  }
}

ResultDialogs::Choice ResultDialogs::choice(const FinishFailedProps& dialog) {
  if (ui::pressed(dialog.Restart)) return Choice::Restart;
  if (ui::pressed(dialog.Exit)) return Choice::Exit;
  return Choice::None;
}

ResultDialogs::Choice ResultDialogs::choice(const FinishVictoryProps& dialog, bool hasNext) {
  // Next is tested first and so wins when several buttons count as pressed at once.
  if (hasNext && ui::pressed(dialog.Next)) return Choice::Next;
  if (ui::pressed(dialog.Restart)) return Choice::Restart;
  if (ui::pressed(dialog.Exit)) return Choice::Exit;
  return Choice::None;
}

}  // namespace game::mission
