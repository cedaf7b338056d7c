/*
 * Handles the choice between two themes for the selected car and the animation that brings the
 * choice in and out. show refreshes the lock and the star counts before blending anything in, and
 * input later relies on the locked_ value found there. A valid choice is stored as the theme to
 * load, and then the mission menu takes over from this one. Theme 0 is the car park and theme 1
 * the canals throughout.
 */
#include "game/flow/theme_screen.h"

#include <string>
#include <vector>

#include "engine/gui/screen_texture.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/hud_element.h"

namespace game::flow {

using data::IO;
using engine::core::waitSeconds;
using Alts = ui::MenuTextButton::CaptionProps::Alts;

namespace {

const char* const kThemeLock = "Prefabs/Gui/gui_theme_lock";

// The theme-lock tail: caption 0 in German, French or Russian when filled in, else the English
// text of caption 1 there; caption 0 in English for every other language.
std::string themeLockTail(const std::vector<Alts>& alts, const std::string& language) {
  if (alts.empty()) return {};
  const Alts& first = alts[0];
  const std::string* own = language == "German"    ? &first.German
                           : language == "French"  ? &first.French
                           : language == "Russian" ? &first.Russian
                                                   : nullptr;
  // Languages without a case above take the English text directly and do not look at caption 1.
  if (!own) return first.English;
  if (!own->empty()) return *own;
  return alts.size() > 1 ? alts[1].English : std::string();
}

}  // namespace

void ThemeScreen::input() {
  MainMenuController::ThemeMenuProps& t = menu_.themeMenu;
  if (backTaken(t.back)) {
    run(menu_.VisCarSelection(true));
    run(menu_.VisThemeMenu(false));
  }
  const bool carpark = pressedTexture(t.carpark);
  // The car park wins if both are pressed, and a press on the locked canals does nothing.
  const bool channel = !carpark && pressedTexture(t.channel) && !locked_;
  if (carpark || channel) {
    // The theme is stored before the mission menu is started, so that menu can already read the
    // new choice.
    IO::State::setLoadTheme(carpark ? 0 : 1);
    run(menu_.VisThemeMenu(false));
    run(menu_.VisMissionMenu(true));
  }
}

void ThemeScreen::refreshThemeState() {
  MainMenuController::ThemeMenuProps& t = menu_.themeMenu;
  const int i = selectedCar();
  const data::CarState& car = IO::Car[static_cast<size_t>(i)];
  // Only theme 1 is checked for a lock. The result is kept for input and for the rank shown by
  // show.
  locked_ = IO::State::themeLockState(i, 1);
  if (locked_) {
    const std::string tail = t.lockText ? themeLockTail(t.lockText->caption.alts, IO::Settings::SysLang()) : "";
    // The number comes first, so 12 required stars read as "12 " followed by the tail.
    setButtonText(t.lockText, std::to_string(car.Theme[1].requiredStars) + " " + tail);
    placeCopy(kThemeLock);
  } else {
    setButtonText(t.lockText, "");
  }
  // The total assumes three stars per mission: ten missions give "/30".
  setHudText(t.rankCarpark, IO::Ranking::getThemeRank(car.Name, 0), "/" + std::to_string(3 * missionCount(i, 0)));
  setHudText(t.rankChannel, IO::Ranking::getThemeRank(car.Name, 1), "/" + std::to_string(3 * missionCount(i, 1)));
}

void ThemeScreen::showUnderlay(bool visible) const {
  const Hud& underlay = menu_.themeMenu.underlay;
  if (!underlay) return;
  if (auto* tex = underlay->getComponent<engine::gui::ScreenTexture>()) tex->setEnabled(visible);
}

engine::core::Routine ThemeScreen::show(bool visible) {
  MainMenuController::ThemeMenuProps& t = menu_.themeMenu;
  const float b = menu_.BlendInOffset;
  if (visible) {
    // Leaves the previous menu time to move out before this one is filled in.
    co_await waitSeconds(menu_.MenuOutTime);
    refreshThemeState();
    blend(t.rankCarpark, true);
    // Depends on the refresh above; while the canals are locked their star count stays hidden.
    blend(t.rankChannel, !locked_);
    run(menu_.MissionMenusOverlay(true, true));
  } else {
    // Hiding clears the flag at once, while showing sets it only after the last step, so the menu
    // does not count as active during either animation.
    t.active = false;
    blend(t.rankCarpark, false);
    blend(t.rankChannel, false);
    // Removes the lock picture that refreshThemeState placed; the engine adds "(Clone)" to the
    // prefab's name.
    destroyCopy("gui_theme_lock(Clone)");
    run(menu_.MissionMenusOverlay(false, true));
  }
  // From here showing and hiding share one sequence, with the parts following each other at
  // intervals of BlendInOffset.
  co_await waitSeconds(b);
  slide(t.title, visible);
  co_await waitSeconds(b);
  blend(t.carpark, visible);
  blend(t.channel, visible);
  co_await waitSeconds(b);
  slide(t.lockText, visible);
  co_await waitSeconds(b);
  slide(t.back, visible);
  showUnderlay(visible);
  t.active = visible;
}

}  // namespace game::flow
