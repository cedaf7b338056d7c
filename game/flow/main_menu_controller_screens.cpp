// The show and hide sequences of the main menu's screens and the music fade.
#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "game/data/io.h"
#include "game/flow/main_menu_controller.h"

namespace game::flow {

using data::IO;
using engine::core::Routine;
using engine::core::waitSeconds;

void MainMenuController::Shwubble(const Button& button, bool flyIn, int dir) {
  // A null button is skipped, so a menu may leave one unset. The slide is started as a routine of
  // its own and not awaited, which lets the callers space the slides with their own waits.
  if (button) run(ui::MenuTextButton::ShwubbleMenu(button, flyIn, dir));
}

void MainMenuController::slide(const Button& button, bool visible) {
  if (button) Shwubble(button, visible, static_cast<int>(button->shwubbleParameter.fromToSide));
}

namespace {

void blendHudOf(const MainMenuController::Element& element, bool visible) {
  if (!element) return;
  if (auto* hud = element->getComponent<ui::HudElement>()) hud->blend(visible);
}

void enable(const MainMenuController::Element& element, bool state) {
  if (element) element->setEnabled(state);
}

}  // namespace

// Showing waits until the leaving screen has had MenuOutTime to slide out, plus half a second;
// hiding starts at once. The elements then follow one another at steps of BlendInOffset, in the
// same order both ways.
Routine MainMenuController::VisMainMenu(bool visible) {
  const float b = BlendInOffset;
  // Starting a mission sets the listener volume to 0, so coming back to the menu has to raise it
  // again.
  engine::audio::AudioListener::setVolume(1.0f);
  if (visible) {
    run(MusicVolumeFade(0.09f));
    co_await waitSeconds(MenuOutTime + 0.5f);
  }
  blendHudOf(mainMenu.Fakkebuk, visible);
  co_await waitSeconds(0.5f * b);
  blendHudOf(mainMenu.More, visible);
  co_await waitSeconds(0.25f * b);
  if (mainMenu.Version) mainMenu.Version->setEnabled(visible);
  slide(mainMenu.Start, visible);
  co_await waitSeconds(b);
  slide(mainMenu.Options, visible);
  co_await waitSeconds(b);
  slide(mainMenu.Credits, visible);
  co_await waitSeconds(b);
  slide(mainMenu.Exit, visible);
  // The main menu takes taps until its hide sequence has ended.
  mainMenu.active = visible;
}

Routine MainMenuController::VisOptions(bool visible) {
  OptionsMenuProps& o = optionMenu;
  const float b = BlendInOffset;
  // The captions are matched to the stored settings before the switches slide in. The table holds
  // pointers to the buttons in optionMenu, which must outlive this routine's waits.
  const std::pair<const Button*, int> switches[] = {
      {&o.MusicMenuSwitch, IO::Settings::Music()},   {&o.QualitySwitch, IO::Settings::Quality()},
      {&o.MirrorHudSwitch, IO::Settings::MirrorHud()}, {&o.InputHudSwitch, IO::Settings::InputHud()},
      {&o.DifficultySwitch, IO::Settings::Difficulty()}, {&o.CamSwitch, IO::Settings::DefaultCam()},
      {&o.AutoRevSwitch, IO::Settings::AutoReverse()}};
  for (const auto& [button, value] : switches) {
    if (*button) (*button)->SwitchAltCaption(value);
  }
  if (visible) {
    co_await waitSeconds(MenuOutTime);
  } else {
    // Clearing the flag before the first wait closes the screen to taps while it is still sliding
    // out.
    o.active = false;
  }
  for (const Button* label : {&o.MusicMenu, &o.Quality, &o.MirrorHud, &o.InputHud, &o.Difficulty, &o.Cam, &o.AutoRev,
                              &o.SetControlSize}) {
    slide(*label, visible);
    co_await waitSeconds(b);
  }
  for (const auto& sw : switches) slide(*sw.first, visible);
  co_await waitSeconds(b);
  slide(o.Back, visible);
  o.active = visible;
}

// The back button and the control node change together without a stagger; showing first waits for
// the previous screen to leave.
Routine MainMenuController::VisControlMenu(bool visible) {
  if (visible) {
    co_await waitSeconds(MenuOutTime);
  } else {
    controlMenu.active = false;
  }
  slide(controlMenu.Back, visible);
  if (controlMenu.Node) controlMenu.Node->SetActivity(visible);
  controlMenu.active = visible;
}

// Texts slide one step after another, then the logos are switched on or off without a slide. The
// back button comes last, and the active flag follows it.
Routine MainMenuController::VisCredits(bool visible) {
  CreditsMenuProps& c = creditsMenu;
  const float b = BlendInOffset;
  if (visible) {
    co_await waitSeconds(MenuOutTime);
  } else {
    c.active = false;
  }
  slide(c.header, visible);
  co_await waitSeconds(b);
  slide(c.names, visible);
  co_await waitSeconds(b);
  // The second header and names slide with the sides of the first ones.
  if (c.stHeader && c.header) Shwubble(c.stHeader, visible, static_cast<int>(c.header->shwubbleParameter.fromToSide));
  co_await waitSeconds(b);
  if (c.stNames && c.names) Shwubble(c.stNames, visible, static_cast<int>(c.names->shwubbleParameter.fromToSide));
  co_await waitSeconds(b);
  slide(c.disclaimer, visible);
  co_await waitSeconds(b + 0.3f);
  enable(c.logoA, visible);
  co_await waitSeconds(0.5f * b);
  enable(c.logoB, visible);
  co_await waitSeconds(0.5f * b);
  enable(c.logoC, visible);
  co_await waitSeconds(b);
  slide(c.back, visible);
  c.active = visible;
}

// Fades linearly over about one second of frame time, whatever the frame rate. From 0.15 to 0.09,
// half a second in, the volume is 0.12.
Routine MainMenuController::MusicVolumeFade(float newVolume) {
  if (!Music) co_return;
  const float from = Music->volume;
  for (float a = 0.0f; a <= 1.0f;) {
    a += engine::core::Time::deltaTime();
    // Music is tested again after each suspension because it may be gone by then. Capping a at 1
    // makes the last step land on newVolume instead of passing it.
    if (Music) Music->volume = from + (newVolume - from) * std::min(a, 1.0f);
    co_await engine::core::endOfFrame();
  }
}

}  // namespace game::flow
