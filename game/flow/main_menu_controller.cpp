/*
 * Ties the menu screens and the car showroom together and owns the state they share, such as
 * csIndex, the entries and the active flags. Each screen object is handed the controller and does
 * its own drawing and input; the methods here mostly forward to them. start prepares the screens
 * and then launches the main menu's show routine. After that update passes input to the screens
 * marked active and moves the showroom on, and lateUpdate moves the camera.
 */
#include "game/flow/main_menu_controller.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "game/data/io.h"

namespace game::flow {

using data::IO;
using engine::core::Routine;
using engine::platform::PreferenceStore;

namespace {

using M = MainMenuController;

// The quoted strings are the names under which scene files know these fields. A C++ member can be
// renamed freely as long as its string stays; a changed string cuts off the values already stored
// in scenes.
void registerScreenRecords() {
  engine::core::registerStruct<M::MainMenuProps>("MainMenuController/MainMenuProps")
      .field("Start", &M::MainMenuProps::Start)
      .field("Options", &M::MainMenuProps::Options)
      .field("Credits", &M::MainMenuProps::Credits)
      .field("Exit", &M::MainMenuProps::Exit)
      .field("Version", &M::MainMenuProps::Version)
      .field("More", &M::MainMenuProps::More)
      .field("Fakkebuk", &M::MainMenuProps::Fakkebuk)
      .field("active", &M::MainMenuProps::active);
  using O = M::OptionsMenuProps;
  // The active flag is registered like the rest, here and in the other screen records, so a scene
  // that stores it as true makes that screen take input from the first update.
  engine::core::registerStruct<O>("MainMenuController/OptionsMenuProps")
      .field("MusicMenu", &O::MusicMenu)
      .field("MusicMenuSwitch", &O::MusicMenuSwitch)
      .field("Quality", &O::Quality)
      .field("QualitySwitch", &O::QualitySwitch)
      .field("MirrorHud", &O::MirrorHud)
      .field("MirrorHudSwitch", &O::MirrorHudSwitch)
      .field("InputHud", &O::InputHud)
      .field("InputHudSwitch", &O::InputHudSwitch)
      .field("Difficulty", &O::Difficulty)
      .field("DifficultySwitch", &O::DifficultySwitch)
      .field("Cam", &O::Cam)
      .field("CamSwitch", &O::CamSwitch)
      .field("AutoRev", &O::AutoRev)
      .field("AutoRevSwitch", &O::AutoRevSwitch)
      .field("Sensors", &O::Sensors)
      .field("SensorsSwitch", &O::SensorsSwitch)
      .field("SetControlSize", &O::SetControlSize)
      .field("Tutorial", &O::Tutorial)
      .field("Back", &O::Back)
      .field("active", &O::active);
  engine::core::registerStruct<M::ControlSizeMenuProps>("MainMenuController/ControlSizeMenuProps")
      .field("Back", &M::ControlSizeMenuProps::Back)
      .field("Node", &M::ControlSizeMenuProps::Node)
      .field("active", &M::ControlSizeMenuProps::active);
  using C = M::CreditsMenuProps;
  engine::core::registerStruct<C>("MainMenuController/CreditsMenuProps")
      .field("header", &C::header)
      .field("names", &C::names)
      .field("stHeader", &C::stHeader)
      .field("stNames", &C::stNames)
      .field("disclaimer", &C::disclaimer)
      .field("back", &C::back)
      .field("logoA", &C::logoA)
      .field("logoB", &C::logoB)
      .field("logoC", &C::logoC)
      .field("active", &C::active);
}

// Kept apart from the screens above only by subject; registerType calls both functions, and a new
// record type can join either one.
void registerSelectionRecords() {
  using S = M::SelectionMenuProps;
  engine::core::registerStruct<S>("MainMenuController/SelectionMenuProps")
      .field("carName", &S::carName)
      .field("next", &S::next)
      .field("previous", &S::previous)
      .field("start", &S::start)
      .field("locked", &S::locked)
      .field("back", &S::back)
      .field("rankBase", &S::rankBase)
      .field("rankRequired", &S::rankRequired)
      .field("active", &S::active);
  using T = M::ThemeMenuProps;
  engine::core::registerStruct<T>("MainMenuController/ThemeMenuProps")
      .field("title", &T::title)
      .field("lockText", &T::lockText)
      .field("back", &T::back)
      .field("underlay", &T::underlay)
      .field("carpark", &T::carpark)
      .field("channel", &T::channel)
      .field("rankCarpark", &T::rankCarpark)
      .field("rankChannel", &T::rankChannel)
      .field("active", &T::active);
  using P = M::MissionMenuProps;
  engine::core::registerStruct<P>("MainMenuController/MissionMenuProps")
      .field("overlay", &P::overlay)
      .field("guiOverlay", &P::guiOverlay)
      .field("name", &P::name)
      .field("back", &P::back)
      .field("previous", &P::previous)
      .field("next", &P::next)
      .field("mButtonA", &P::mButtonA)
      .field("mButtonB", &P::mButtonB)
      .field("mButtonC", &P::mButtonC)
      .field("mButtonD", &P::mButtonD)
      .field("mButtonE", &P::mButtonE)
      .field("mButtonF", &P::mButtonF)
      .field("active", &P::active);
  using E = M::EntryProps;
  // The fields of one showroom place. The order of the entry list matters more than the names in
  // it, since csIndex addresses places by position.
  engine::core::registerStruct<E>("MainMenuController/EntryProps")
      .field("name", &E::name)
      .field("visual", &E::visual)
      .field("rigidbody", &E::rigidbody)
      .field("shadow", &E::shadow)
      .field("spawnPoint", &E::spawnPoint)
      .field("storePoint", &E::storePoint)
      .field("CamPos", &E::CamPos)
      .field("TarPos", &E::TarPos)
      .field("bodyTex", &E::bodyTex)
      .field("wheelTex", &E::wheelTex)
      .field("alphaTex", &E::alphaTex)
      .field("setBodyTex", &E::setBodyTex)
      .field("setWheelTex", &E::setWheelTex)
      .field("setAlphaTex", &E::setAlphaTex)
      .field("active", &E::active);
}

}  // namespace

// The records are registered before the component whose fields use them. csLength_ and
// useBackLink_ are left out because start works them out afresh.
void MainMenuController::registerType() {
  registerScreenRecords();
  registerSelectionRecords();
  engine::core::registerComponent<M>("MainMenuController")
      .field("Version", &M::Version)
      .field("BlendInOffset", &M::BlendInOffset)
      .field("MenuOutTime", &M::MenuOutTime)
      .field("Music", &M::Music)
      .field("mainMenu", &M::mainMenu)
      .field("optionMenu", &M::optionMenu)
      .field("controlMenu", &M::controlMenu)
      .field("creditsMenu", &M::creditsMenu)
      .field("carSelectionMenu", &M::carSelectionMenu)
      .field("themeMenu", &M::themeMenu)
      .field("MissionMenu", &M::MissionMenu)
      .field("entry", &M::entry)
      .field("BodyMat", &M::BodyMat)
      .field("WheelMat", &M::WheelMat)
      .field("AlphaMat", &M::AlphaMat)
      .field("DefaultMat", &M::DefaultMat)
      .field("camTarget", &M::camTarget)
      .field("laa", &M::laa)
      .field("csIndex", &M::csIndex)
      .field("versionNotice", &M::versionNotice);
}

// This and the next two are static and forward to the screen class that holds the rule, so they
// can be called without a menu scene.
std::string MainMenuController::storeLetter(int backLink) { return MainScreen::storeLetter(backLink); }

const std::string& MainMenuController::lockLanguageText(const ui::MenuTextButton::CaptionProps::Alts& alts,
                                                        std::string_view language) {
  return CarSelectionScreen::lockLanguageText(alts, language);
}

std::string MainMenuController::startNow() { return MissionScreen::startNow(); }

// Prepares everything the first screen may touch and starts the show routine last. The steps are
// not freely interchangeable: the back link must be read before the version label is written from
// it.
void MainMenuController::start() {
  // Keeps the scene's value in a usable range: 0 becomes 0.05 and 12 becomes 5.
  BlendInOffset = std::clamp(BlendInOffset, 0.05f, 5.0f);
  IO::Ranking::checkPatchedMissions();
  missionScreen_.createOverlay();
  // Place 0 is the main-menu view, so the length below leaves it out: seven entries give 6,
  // provided the catalogue has that many cars. The cast to int comes before the subtraction, so an
  // empty list gives -1, which is raised to 1, instead of wrapping to a huge number. IO::Car must
  // hold at least one car, because std::clamp needs its lower bound not to exceed the upper.
  csIndex = 0;
  // The selection screens index the catalogue with csIndex, so the places never outnumber it.
  csLength_ = std::clamp(static_cast<int>(entry.size()) - 1, 1, static_cast<int>(IO::Car.size()));
  creditsScreen_.hideLogos();
  missionScreen_.firstPage();
  // Read once and kept for the life of the scene; LaunchSteps::storeBackLink has limited it to
  // 0..2 by the time the menu opens after a normal launch.
  useBackLink_ = PreferenceStore::current().getInt("GsSBL");
  mainScreen_.writeVersionLabel(useBackLink_);
  showroom_.open();
  // Music starts silent, leaving it to a fade such as MusicVolumeFade to raise it. With the
  // setting at 0 the source is stopped as well, so raising the volume alone would not bring it
  // back.
  if (Music) {
    Music->volume = 0.0f;
    if (IO::Settings::Music() == 0) Music->stop();
  }
  optionsScreen_.rememberQuality();
  themeScreen_.showUnderlay(false);
  startRoutine(VisMainMenu(true));
}

// The tests are separate, not an else chain, so nothing here stops two active screens from both
// taking input. A screen made active by an earlier handler can also be asked for input in the same
// frame. The showroom steps come last and so see a selection changed by this frame's input.
void MainMenuController::update() {
  if (mainMenu.active) mainScreen_.input(useBackLink_);
  if (optionMenu.active) optionsScreen_.input();
  if (controlMenu.active) controlScreen_.input();
  if (creditsMenu.active) creditsScreen_.input();
  if (carSelectionMenu.active) carScreen_.input();
  if (themeMenu.active) themeScreen_.input();
  if (MissionMenu.active) missionScreen_.input();
  showroom_.alignShadowToCar();
  showroom_.turnShownCar();
}

// Kept out of update, where the shown car is turned and its shadow placed, so the camera is
// handled in a pass of its own.
void MainMenuController::lateUpdate() { showroom_.followCamera(); }

// These hand back the screen's routine without starting it; the caller has to run it, as start
// does through startRoutine. True shows the screen and false hides it.
Routine MainMenuController::VisMainMenu(bool visible) { return mainScreen_.show(visible); }
Routine MainMenuController::VisOptions(bool visible) { return optionsScreen_.show(visible); }
Routine MainMenuController::VisControlMenu(bool visible) { return controlScreen_.show(visible); }
Routine MainMenuController::VisCredits(bool visible) { return creditsScreen_.show(visible); }
Routine MainMenuController::VisCarSelection(bool visible) { return carScreen_.show(visible); }
Routine MainMenuController::VisThemeMenu(bool visible) { return themeScreen_.show(visible); }
Routine MainMenuController::VisMissionMenu(bool visible) { return missionScreen_.show(visible); }

Routine MainMenuController::MissionMenusOverlay(bool enable, bool overlayOnly) {
  return missionScreen_.fadeOverlay(enable, overlayOnly);
}

// Moves the volume in a straight line from its current value to the new one in about a second,
// whatever the distance: from 0 to 0.8 it stands at 0.4 after half a second. The starting volume
// is read once, so two fades running together would overwrite each other's steps.
Routine MainMenuController::MusicVolumeFade(float newVolume) {
  if (!Music) co_return;
  const float from = Music->volume;
  // The loop has no step of its own because the frame time is added inside. The last frame usually
  // overshoots, for example to 1.02, and std::min then makes the volume land exactly on the
  // target.
  for (float a = 0.0f; a <= 1.0f;) {
    a += engine::core::Time::deltaTime();
    // Tested again on each pass, since the source may have gone during the frame wait.
    if (Music) Music->volume = from + (newVolume - from) * std::min(a, 1.0f);
    co_await engine::core::endOfFrame();
  }
}

// Starts the slide as a routine of its own and returns at once, so several buttons can be moving
// together. An unassigned button is skipped, which lets a scene leave one out.
void MainMenuController::Shwubble(const Button& button, bool flyIn, int dir) {
  if (button) startRoutine(ui::MenuTextButton::ShwubbleMenu(button, flyIn, dir));
}

// These forwards let a screen that holds only the controller reach the showroom or another screen.
// They pass on no car or theme, so shared state such as csIndex must be set before the call.
void MainMenuController::spawnCar() { showroom_.spawnCar(); }
void MainMenuController::refreshCarState() { carScreen_.refreshCarState(); }
void MainMenuController::refreshThemeState() { themeScreen_.refreshThemeState(); }
void MainMenuController::switchPage(int f) { missionScreen_.switchPage(f); }
void MainMenuController::firstMissionPage() { missionScreen_.firstPage(); }

}  // namespace game::flow
