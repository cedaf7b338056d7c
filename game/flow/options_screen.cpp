/*
 * Slides the options of the main menu in and out and turns presses into stored settings. show()
 * refreshes the switch captions from IO::Settings before anything moves. It clears the menu's
 * active flag at the start of hiding, but sets it only after the last slide of showing has begun.
 * input() deals with the way out first, then lets cycleOptions() step the pressed rows, which
 * store their new values at once. rememberQuality() has to run before the level can change,
 * because input() compares against that stored level when Back is taken.
 */
#include "game/flow/options_screen.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::core::waitSeconds;
using ui::pressed;

void OptionsScreen::rememberQuality() { lastQuality_ = IO::Settings::Quality(); }

engine::core::Routine OptionsScreen::show(bool visible) {
  MainMenuController::OptionsMenuProps& o = menu_.optionMenu;
  const float b = menu_.BlendInOffset;
  // Both the pointers and the values are taken before the first wait; the pointers refer to fields
  // of the menu, so they stay usable in the later loop.
  const std::pair<const Button*, int> switches[] = {
      {&o.MusicMenuSwitch, IO::Settings::Music()},   {&o.QualitySwitch, IO::Settings::Quality()},
      {&o.MirrorHudSwitch, IO::Settings::MirrorHud()}, {&o.InputHudSwitch, IO::Settings::InputHud()},
      {&o.DifficultySwitch, IO::Settings::Difficulty()}, {&o.CamSwitch, IO::Settings::DefaultCam()},
      {&o.AutoRevSwitch, IO::Settings::AutoReverse()}, {&o.SensorsSwitch, IO::Settings::ParkingSensors()}};
  for (const auto& [button, value] : switches) {
    if (*button) (*button)->SwitchAltCaption(value);
  }
  if (visible) {
    co_await waitSeconds(menu_.MenuOutTime);
  } else {
    o.active = false;
  }
  // Ten labels follow each other at intervals of b, the switches then move together, and Back
  // comes one interval later. With b at 0.05 Back starts 0.55 seconds after the first label.
  for (const Button* label : {&o.MusicMenu, &o.Quality, &o.MirrorHud, &o.InputHud, &o.Difficulty, &o.Cam, &o.AutoRev,
                              &o.Sensors, &o.SetControlSize, &o.Tutorial}) {
    slide(*label, visible);
    co_await waitSeconds(b);
  }
  for (const auto& sw : switches) slide(*sw.first, visible);
  co_await waitSeconds(b);
  slide(o.Back, visible);
  o.active = visible;
}

void OptionsScreen::input() {
  const MainMenuController::OptionsMenuProps& o = menu_.optionMenu;
  if (backTaken(o.Back)) {
    if (IO::Settings::Quality() == lastQuality_) {
      run(menu_.VisMainMenu(true));
      run(menu_.VisOptions(false));
    } else {
      // A new quality level is applied by reloading the menu through its loader.
      engine::scene::SceneManager::loadScene("loader_mm");
    }
  }
  cycleOptions();
  if (pressed(o.SetControlSize)) {
    run(menu_.VisControlMenu(true));
    run(menu_.VisOptions(false));
  }
  // The tour of the tutorial car park can be taken again; it ends in the menu's loader.
  if (pressed(o.Tutorial)) engine::scene::SceneManager::loadScene(kTutorialScene);
}

void OptionsScreen::cycleOptions() {
  const MainMenuController::OptionsMenuProps& o = menu_.optionMenu;
  using Get = int32_t (*)();
  using Set = void (*)(int32_t);
  // The buttons are held by reference, so a row's label has the same address as the menu's field;
  // the music test below relies on that.
  struct Row {
    const Button& label;
    const Button& toggle;
    Get get;
    Set set;
    int last;
  };
  const Row rows[] = {
      {o.MusicMenu, o.MusicMenuSwitch, &IO::Settings::Music, &IO::Settings::setMusic, 1},
      {o.Quality, o.QualitySwitch, &IO::Settings::Quality, &IO::Settings::chooseQuality, 3},
      {o.MirrorHud, o.MirrorHudSwitch, &IO::Settings::MirrorHud, &IO::Settings::setMirrorHud, 1},
      {o.InputHud, o.InputHudSwitch, &IO::Settings::InputHud, &IO::Settings::setInputHud, 2},
      {o.Difficulty, o.DifficultySwitch, &IO::Settings::Difficulty, &IO::Settings::setDifficulty, 2},
      {o.Cam, o.CamSwitch, &IO::Settings::DefaultCam, &IO::Settings::setDefaultCam, 2},
      {o.AutoRev, o.AutoRevSwitch, &IO::Settings::AutoReverse, &IO::Settings::setAutoReverse, 1},
      {o.Sensors, o.SensorsSwitch, &IO::Settings::ParkingSensors, &IO::Settings::setParkingSensors, 1},
  };
  for (const Row& row : rows) {
    if (!pressed(row.label) && !pressed(row.toggle)) continue;
    // Two-valued rows switch to 1 from any value below 1.
    const int v = row.get();
    // A row with last = 3 goes 0, 1, 2, 3, 0; a stored value above last also returns to 0.
    const int value = v < row.last ? (row.last == 1 ? 1 : v + 1) : 0;
    row.set(value);
    if (row.toggle) row.toggle->SwitchAltCaption(value);
    engine::audio::AudioSource* music = menu_.Music.get();
    // Only the music row goes on from here, and a missing audio source still leaves the setting
    // stored.
    if (&row.label != &o.MusicMenu || !music) continue;
    if (music->isPlaying() && value == 0) {
      music->pause();
    } else if (!music->isPlaying() && value == 1) {
      music->play();
    }
  }
}

}  // namespace game::flow
