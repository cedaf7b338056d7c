/*
 * Drives the first screen of the main menu: it builds the version label, slides the entries in and
 * out and turns taps into screen changes or links. The state lives in the menu behind menu_, whose
 * routines run the sequences. A change of screen starts the hiding of this one and the showing of
 * the next together; the next one's own opening wait keeps them apart.
 */
#include "game/flow/main_screen.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_listener.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"
#include "game/flow/flow_links.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::core::waitSeconds;
using ui::pressed;

std::string MainScreen::storeLetter(int backLink) {
  switch (backLink) {
    case 0: return "G";
    case 1: return "S";
    case 2: return "W";
    default: return "undefined";
  }
}

void MainScreen::writeVersionLabel(int backLink) const {
  char number[32];
  // If the conversion fails, the label gets an empty number instead of unset characters.
  auto [end, ec] = std::to_chars(number, number + sizeof number, menu_.Version);
  std::string mode = IO::Settings::SizeMode();
  // toupper needs a value in the unsigned char range; a negative char would be undefined.
  std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const bool lowMemory = engine::platform::PreferenceStore::current().getInt("sysLRAM") == 1;
  // With version 3, no low memory flag, back link 0 and mode "hd", the label ends in " - VERSION
  // 3R0 GHD".
  const std::string label = menu_.versionNotice + " - VERSION " +
                            std::string(number, ec == std::errc() ? end : number) + (lowMemory ? "R1" : "R0") + " " +
                            storeLetter(backLink) + mode;
  if (menu_.mainMenu.Version) menu_.mainMenu.Version->text = label;
}

engine::core::Routine MainScreen::show(bool visible) {
  MainMenuController::MainMenuProps& m = menu_.mainMenu;
  const float b = menu_.BlendInOffset;
  engine::audio::AudioListener::setVolume(1.0f);
  if (visible) {
    run(menu_.MusicVolumeFade(0.09f));
    co_await waitSeconds(menu_.MenuOutTime + 0.5f);
  }
  blendHudOf(m.Fakkebuk, visible);
  co_await waitSeconds(0.5f * b);
  blendHudOf(m.More, visible);
  co_await waitSeconds(0.25f * b);
  if (m.Version) m.Version->setEnabled(visible);
  slide(m.Start, visible);
  co_await waitSeconds(b);
  slide(m.Options, visible);
  co_await waitSeconds(b);
  slide(m.Credits, visible);
  co_await waitSeconds(b);
  slide(m.Exit, visible);
  // The main menu takes taps until its hide sequence has ended.
  m.active = visible;
}

void MainScreen::input(int backLink) {
  const MainMenuController::MainMenuProps& m = menu_.mainMenu;
  if (pressed(m.Start)) {
    setButtonText(menu_.carSelectionMenu.carName, IO::Car[0].Name);
    run(menu_.VisMainMenu(false));
    run(menu_.VisCarSelection(true));
    // VisCarSelection reads csIndex after its MenuOutTime wait, so setting it here is still in
    // time; spawnCar reads it at once and must come after it.
    menu_.csIndex = 1;
    menu_.spawnCar();
  }
  if (pressed(m.Options)) {
    run(menu_.VisMainMenu(false));
    run(menu_.VisOptions(true));
  }
  if (pressed(m.Credits)) {
    run(menu_.VisMainMenu(false));
    run(menu_.VisCredits(true));
  }
  if (backTaken(m.Exit)) engine::platform::DeviceServices::current().quit();
  if (pressed(m.More.get())) {
    IO::LogActionCall(menu_.laa, data::ActionName::MoreGamesButton);
    FlowLinks::open(FlowLinks::storePage(backLink));
  }
  // A hidden link must not react, so its enabled state is tested as well as the press.
  if (m.Fakkebuk && m.Fakkebuk->enabled() && pressed(m.Fakkebuk.get())) {
    IO::LogActionCall(menu_.laa, data::ActionName::Fasche);
    FlowLinks::open(FlowLinks::socialPage());
  }
}

}  // namespace game::flow
