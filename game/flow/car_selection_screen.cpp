/*
 * Runs the car selection: the arrows step through the cars, and each step renews the name, the car
 * on show and its lock display. refreshCarState works out the two lock flags, and input reads them
 * to decide whether start leads on to the themes, so the flags must be renewed whenever the index
 * changes. The menu's csIndex counts cars from 1, while the catalogue and the lock checks count
 * from 0. show refreshes the state before the buttons slide in and removes the lock copies when
 * the screen leaves.
 */
#include "game/flow/car_selection_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/gui/screen_text.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/hud_element.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::core::waitSeconds;
using ui::pressed;
using Alts = ui::MenuTextButton::CaptionProps::Alts;

namespace {

constexpr int kSecretCards = 12;
// Counted from 1, so this is IO::Car[4], whose star requirement refreshCarState shows.
constexpr int kCardCar = 5;  // the selection index of the car the secret cards unlock

const char* const kCarLock = "Prefabs/Gui/gui_car_lock";
const char* const kCardHint = "Prefabs/Gui/gui_card_hint";
const char* const kTotalCards = "Prefabs/Gui/gui_total_cards";

}  // namespace

const std::string& CarSelectionScreen::lockLanguageText(const Alts& alts, std::string_view language) {
  if (language == "English") return alts.English;
  if (language == "Russian") return alts.Russian;
  return alts.German;
}

std::string CarSelectionScreen::lockTail(const std::vector<Alts>& alts, size_t index) const {
  // A caption without this record gives an empty tail, and the line then ends after the star
  // figures.
  return index < alts.size() ? lockLanguageText(alts[index], IO::Settings::SysLang()) : std::string();
}

void CarSelectionScreen::removeLockCopies() const {
  // These are the last parts of the prefab paths above with "(Clone)" added; a renamed prefab has
  // to be changed in both places.
  for (const char* copy : {"gui_car_lock(Clone)", "gui_card_hint(Clone)", "gui_total_cards(Clone)"}) destroyCopy(copy);
}

void CarSelectionScreen::input() {
  MainMenuController::SelectionMenuProps& s = menu_.carSelectionMenu;
  if (backTaken(s.back)) {
    run(menu_.VisMainMenu(true));
    run(menu_.VisCarSelection(false));
    // 0 stands for no car, as the cars count from 1; from there next leads to the first car and
    // previous to the last.
    menu_.csIndex = 0;
  }
  const bool waiting = menu_.waitingThroughBlend();
  const int last = menu_.csLength();
  bool changed = false;
  if (pressed(s.next) && s.next->clickable && !waiting) {
    // Both directions wrap around: with six cars, next goes from 6 to 1 and previous from 1 to 6.
    menu_.csIndex = menu_.csIndex < last ? menu_.csIndex + 1 : 1;
    changed = true;
  }
  if (pressed(s.previous) && s.previous->clickable && !waiting) {
    menu_.csIndex = menu_.csIndex > 1 ? menu_.csIndex - 1 : last;
    changed = true;
  }
  if (changed) {
    setButtonText(s.carName, IO::Car[static_cast<size_t>(menu_.csIndex - 1)].Name);
    menu_.spawnCar();
    refreshCarState();
  }
  // Both flags date from the latest refreshCarState, so a locked car ignores the press.
  if (pressed(s.start) && !locked_ && !specialCondition_) {
    menu_.firstMissionPage();
    run(menu_.VisCarSelection(false));
    run(menu_.VisThemeMenu(true));
  }
}

void CarSelectionScreen::refreshCarState() {
  MainMenuController::SelectionMenuProps& s = menu_.carSelectionMenu;
  const int i = selectedCar();
  const data::CarState& car = IO::Car[static_cast<size_t>(i)];
  specialCondition_ = car.requireSpecialCondition;
  locked_ = IO::State::carLockState(i);
  // For a car with a special condition this replaces the answer of carLockState. Both flags become
  // true while the condition is unmet and false once it is met, and the car then takes the last
  // branch below like any free car.
  if (specialCondition_) locked_ = specialCondition_ = !IO::State::specialCondState(car.Name);
  // Copies of the previous car go first; the branches below place new ones, which would otherwise
  // pile up with each step.
  removeLockCopies();
  // Only the branch of the card car shows this again, so it is hidden for the others here.
  blend(s.rankRequired, false);
  // Without a locked button the reference binds to an empty list, which lives to the end of this
  // method; lockTail then gives empty text.
  const auto& lockedAlts = s.locked ? s.locked->caption.alts : std::vector<Alts>{};
  if (specialCondition_ && menu_.csIndex == kCardCar) {
    // The card car: its stars and its secret cards count.
    if (s.start) s.start->SwitchAltCaption(1);
    setButtonText(s.locked, "");
    setHudText(s.rankRequired, IO::Ranking::getTotalRank(), "/" + std::to_string(IO::Car[4].requiredStars));
    blend(s.rankBase, false);
    blend(s.rankRequired, true);
    for (const char* path : {kCarLock, kCardHint, kTotalCards}) placeCopy(path);
    run(waitForTextField());
  } else if (specialCondition_) {
    if (s.start) s.start->SwitchAltCaption(1);
    blend(s.rankBase, false);
    // Here the stars of all cars count, as in "37/60", followed by the caption's second record.
    setButtonText(s.locked, std::to_string(IO::Ranking::getTotalRank()) + "/" + std::to_string(car.requiredStars) +
                                lockTail(lockedAlts, 1));
    placeCopy(kCarLock);
  } else if (locked_) {
    if (s.start) s.start->SwitchAltCaption(1);
    blend(s.rankBase, false);
    const std::string& previous = IO::Car[static_cast<size_t>(i - 1)].Name;
    // An ordinary lock names the car whose stars are needed, as in "12/20 'Law'", followed by the
    // caption's first record.
    setButtonText(s.locked, std::to_string(IO::Ranking::getOverallRank(previous)) + "/" +
                                std::to_string(car.requiredStars) + " '" + previous + "'" + lockTail(lockedAlts, 0));
    placeCopy(kCarLock);
  } else {
    // Three stars can be earned per mission and the first two themes count: with ten missions in
    // each, the total shown is "/60".
    const int n = missionCount(i, 0) + missionCount(i, 1);
    if (s.start) s.start->SwitchAltCaption(0);
    setButtonText(s.locked, "");
    setHudText(s.rankBase, IO::Ranking::getOverallRank(car.Name), "/" + std::to_string(3 * n));
    blend(s.rankBase, true);
  }
}

engine::core::Routine CarSelectionScreen::waitForTextField() {
  engine::core::GameObject* label = nullptr;
  // The label may not exist yet when the copy has just been placed, so it is looked up again each
  // frame, with no limit on the wait.
  while (!(label = engine::core::GameObject::find("gui_total_cards(Clone)_attachedText"))) {
    co_await engine::core::nextFrame();
  }
  if (auto* text = label->getComponent<engine::gui::ScreenText>()) {
    const int cards = engine::platform::PreferenceStore::current().getInt("sys_sct");
    text->text = std::to_string(cards) + "/" + std::to_string(kSecretCards);
  }
}

engine::core::Routine CarSelectionScreen::show(bool visible) {
  MainMenuController::SelectionMenuProps& s = menu_.carSelectionMenu;
  const float b = menu_.BlendInOffset;
  if (visible) {
    run(menu_.MusicVolumeFade(0.15f));
    // The refresh waits for the previous menu to leave, so that the lock copies do not appear over
    // it.
    co_await waitSeconds(menu_.MenuOutTime);
    refreshCarState();
  } else {
    // The screen stops being active before anything slides out, but becomes active only after the
    // last button has been told to slide in.
    s.active = false;
    blend(s.rankBase, false);
    removeLockCopies();
    blend(s.rankRequired, false);
  }
  for (const Button* button : {&s.carName, &s.next, &s.previous, &s.start, &s.locked}) {
    slide(*button, visible);
    co_await waitSeconds(b);
  }
  slide(s.back, visible);
  s.active = visible;
}

}  // namespace game::flow
