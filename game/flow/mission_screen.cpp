/*
 * Runs the mission selection: it shows six missions per page for the chosen car and theme, and
 * starts the one that is tapped. Showing sets the title, fades in a full-screen overlay and then
 * refreshes the tiles; page changes refresh them directly. The current page is kept in page_,
 * while the car comes from the menu and the theme from IO::State. createOverlay has to run before
 * a fade can be seen.
 */
#include "game/flow/mission_screen.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/complex_button.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::core::waitSeconds;
using ui::pressed;

namespace {
// One page fills the six tiles A to F; the arrays below are indexed up to this number.
constexpr int kTilesPerPage = 6;
}

// The stored theme and input setting decide the next scene: theme 0 with input 2 or theme 1 with
// input 0 goes to a steering change scene, and the rest go to the loader.
std::string MissionScreen::startNow() {
  const int theme = IO::State::LoadTheme();
  const int input = IO::Settings::InputHud();
  if (theme == 0 && input == 2) return "_changeSteer_wheel";
  if (theme == 1 && input == 0) return "_changeSteer_arrow";
  return "loader";
}

void MissionScreen::createOverlay() const {
  MainMenuController::MissionMenuProps& m = menu_.MissionMenu;
  // Without an overlay texture guiOverlay is left as it was; fadeOverlay tests it, so its timing
  // and the tile refresh work without one.
  if (!m.overlay) return;
  auto* go = engine::core::GameObject::create("missionsOverlay");
  go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
  auto* tex = go->addComponent<engine::gui::ScreenTexture>();
  tex->texture = m.overlay;
  tex->pixelInset = {0.0f, 0.0f, static_cast<float>(engine::core::Screen::width()),
                     static_cast<float>(engine::core::Screen::height())};
  // Starts fully transparent, so the overlay stays unseen until the first fade raises its alpha.
  tex->color = {0.5f, 0.5f, 0.5f, 0.0f};
  m.guiOverlay = tex;
}

void MissionScreen::input() {
  const MainMenuController::MissionMenuProps& m = menu_.MissionMenu;
  if (backTaken(m.back)) {
    run(menu_.VisMissionMenu(false));
    run(menu_.VisCarSelection(true));
  }
  if (pressed(m.previous)) switchPage(-1);
  if (pressed(m.next)) switchPage(1);
  const MainMenuController::Tile tiles[] = {m.mButtonA, m.mButtonB, m.mButtonC, m.mButtonD, m.mButtonE, m.mButtonF};
  for (int k = 1; k <= kTilesPerPage; ++k) {
    const MainMenuController::Tile& tile = tiles[k - 1];
    if (!tile || !pressed(tile->count.element.get())) continue;
    // Missions are never locked.
    IO::State::setLoadCar(menu_.csIndex);
    // Page 2, tile 1 gives mission 2 * 6 + 1 = 13. The choice has to be stored before the scene is
    // loaded, since it is passed on through IO::State.
    IO::State::setLoadMission(page_ * kTilesPerPage + k);
    engine::audio::AudioListener::setVolume(0.0f);
    engine::scene::SceneManager::loadScene(startNow());
    // One mission per frame: the first pressed tile wins.
    break;
  }
}

void MissionScreen::switchPage(int f) {
  const int car = selectedCar();
  const int n = missionCount(car, std::clamp(IO::State::LoadTheme(), 0, 1));
  // A step back from page 0 is clamped to 0 and changes nothing. With 18 missions page 2 is
  // reached, as 2 * 6 + 6 is 18; with 17 it is not.
  const int candidate = std::clamp(page_ + f, 0, 100);
  // Only full pages are shown.
  if (candidate == page_ || n < candidate * kTilesPerPage + kTilesPerPage) return;
  page_ = candidate;
  refreshTiles(true, IO::Car[static_cast<size_t>(car)].Name);
}

// Tiles that are not set are skipped without shifting the numbers of the others. The car name is
// the key for rank and difficulty, so it must be the catalogue's name.
void MissionScreen::refreshTiles(bool visible, const std::string& carName) const {
  const MainMenuController::MissionMenuProps& m = menu_.MissionMenu;
  const MainMenuController::Tile tiles[] = {m.mButtonA, m.mButtonB, m.mButtonC, m.mButtonD, m.mButtonE, m.mButtonF};
  const int theme = IO::State::LoadTheme();
  for (int k = 1; k <= kTilesPerPage; ++k) {
    if (!tiles[k - 1]) continue;
    const int mission = page_ * kTilesPerPage + k;
    tiles[k - 1]->call(IO::Ranking::getMissionRank(carName, theme, mission),
                       IO::Ranking::getMissionDifficulty(carName, theme, mission), mission, visible);
  }
}

engine::core::Routine MissionScreen::fadeOverlay(bool enable, bool overlayOnly) {
  Element& overlay = menu_.MissionMenu.guiOverlay;
  if (overlay) overlay->color = {0.5f, 0.5f, 0.5f, enable ? 0.0f : 1.0f};
  for (float p = 0.0f; p < 1.0f;) {
    // Twice the frame time per frame makes the fade last about half a second.
    p += 2.0f * engine::core::Time::deltaTime();
    if (overlay) overlay->color.a = enable ? p : 1.0f - p;
    co_await engine::core::endOfFrame();
  }
  if (overlayOnly) co_return;
  const Button& carName = menu_.carSelectionMenu.carName;
  // Reached after the fade, so tiles appear on a finished overlay. Their car name is read from the
  // selection's button, whose text must therefore stay the plain catalogue name.
  refreshTiles(enable, carName && carName->button ? carName->button->text : std::string());
}

// "<car>'s <theme>-<word> (<difficulty>)" in the player's language.
void MissionScreen::setTitle() const {
  MainMenuController::MissionMenuProps& m = menu_.MissionMenu;
  // Caption 1 provides the word and caption 0 is overwritten with the title, so fewer than two
  // captions leave the name unchanged.
  if (!m.name || m.name->caption.alts.size() < 2) return;
  const std::string language = IO::Settings::SysLang();
  const std::string w = ui::MenuTextButton::captionIn(m.name->caption.alts[1], language);
  std::string d;
  if (const Button& sw = menu_.optionMenu.DifficultySwitch; sw && !sw->caption.alts.empty()) {
    const auto& alts = sw->caption.alts;
    // A stored difficulty beyond the last caption uses the last one, and a negative one the first.
    const int index = std::clamp(IO::Settings::Difficulty(), 0, static_cast<int>(alts.size()) - 1);
    d = ui::MenuTextButton::captionIn(alts[static_cast<size_t>(index)], language);
  }
  const std::string& themeName = IO::Car[0].Theme[IO::State::LoadTheme() != 0 ? 1 : 0].Name;
  m.name->caption.alts[0].English =
      IO::Car[static_cast<size_t>(selectedCar())].Name + "'s " + themeName + "-" + w + " (" + d + ")";
  m.name->SwitchAltCaption(0);
}

engine::core::Routine MissionScreen::show(bool visible) {
  MainMenuController::MissionMenuProps& m = menu_.MissionMenu;
  const float b = menu_.BlendInOffset;
  setTitle();
  if (visible) {
    co_await waitSeconds(menu_.MenuOutTime);
    run(fadeOverlay(true, false));
  } else {
    // Hiding closes the screen to input before its first wait, while showing opens it after the
    // last slide has been started.
    m.active = false;
    run(fadeOverlay(false, false));
  }
  co_await waitSeconds(b);
  for (const Button* button : {&m.name, &m.previous, &m.next}) {
    slide(*button, visible);
    co_await waitSeconds(b);
  }
  slide(m.back, visible);
  m.active = visible;
}

}  // namespace game::flow
