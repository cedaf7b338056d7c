#include "game/flow/main_menu_controller.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_listener.h"
#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/platform/device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/flow_links.h"
#include "game/ui/press_rule.h"

namespace game::flow {

using data::IO;
using engine::platform::PreferenceStore;
using ui::backPressed;
using ui::pressed;

namespace {

using M = MainMenuController;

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
      .field("SetControlSize", &O::SetControlSize)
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

std::string MainMenuController::storeLetter(int backLink) {
  switch (backLink) {
    case 0: return "G";
    case 1: return "S";
    case 2: return "W";
    default: return "undefined";
  }
}

void MainMenuController::start() {
  BlendInOffset = std::clamp(BlendInOffset, 0.05f, 5.0f);
  IO::Ranking::checkPatchedMissions();
  createMissionOverlay();
  camPos_ = &transform();
  csIndex = 0;
  // The selection screens index the catalogue with csIndex, so the places never outnumber it.
  csLength_ = std::clamp(static_cast<int>(entry.size()) - 1, 1, static_cast<int>(IO::Car.size()));
  for (const Element& logo : {creditsMenu.logoA, creditsMenu.logoB, creditsMenu.logoC}) {
    if (logo) logo->setEnabled(false);
  }
  pageIndex_ = 0;
  useBackLink_ = PreferenceStore::current().getInt("GsSBL");
  writeVersionLabel();
  storeShowroomCars();
  if (Music) {
    Music->volume = 0.0f;
    if (IO::Settings::Music() == 0) Music->stop();
  }
  lastQuality_ = IO::Settings::Quality();
  if (themeMenu.underlay) {
    if (auto* tex = themeMenu.underlay->getComponent<engine::gui::ScreenTexture>()) tex->setEnabled(false);
  }
  run(VisMainMenu(true));
}

void MainMenuController::createMissionOverlay() {
  if (!MissionMenu.overlay) return;
  auto* go = engine::core::GameObject::create("missionsOverlay");
  go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
  auto* tex = go->addComponent<engine::gui::ScreenTexture>();
  tex->texture = MissionMenu.overlay;
  tex->pixelInset = {0.0f, 0.0f, static_cast<float>(engine::core::Screen::width()),
                     static_cast<float>(engine::core::Screen::height())};
  tex->color = {0.5f, 0.5f, 0.5f, 0.0f};
  MissionMenu.guiOverlay = tex;
}

void MainMenuController::writeVersionLabel() {
  char number[32];
  auto [end, ec] = std::to_chars(number, number + sizeof number, Version);
  std::string mode = IO::Settings::SizeMode();
  std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const bool lowMemory = PreferenceStore::current().getInt("sysLRAM") == 1;
  const std::string label = versionNotice + " - VERSION " + std::string(number, ec == std::errc() ? end : number) +
                            (lowMemory ? "R1" : "R0") + " " + storeLetter(useBackLink_) + mode;
  if (mainMenu.Version) mainMenu.Version->text = label;
}

void MainMenuController::update() {
  if (mainMenu.active) mainMenuInput();
  if (optionMenu.active) optionsInput();
  if (controlMenu.active) controlMenuInput();
  if (creditsMenu.active) creditsInput();
  if (carSelectionMenu.active) carSelectionInput();
  if (themeMenu.active) themeMenuInput();
  if (MissionMenu.active) missionMenuInput();
  alignShadowToCar();
}

void MainMenuController::mainMenuInput() {
  if (pressed(mainMenu.Start)) {
    setButtonText(carSelectionMenu.carName, IO::Car[0].Name);
    run(VisMainMenu(false));
    run(VisCarSelection(true));
    csIndex = 1;
    spawnCar();
  }
  if (pressed(mainMenu.Options)) {
    run(VisMainMenu(false));
    run(VisOptions(true));
  }
  if (pressed(mainMenu.Credits)) {
    run(VisMainMenu(false));
    run(VisCredits(true));
  }
  if ((pressed(mainMenu.Exit) || backPressed()) && mainMenu.Exit && mainMenu.Exit->clickable) {
    engine::platform::DeviceServices::current().quit();
  }
  if (pressed(mainMenu.More.get())) {
    IO::LogActionCall(laa, data::ActionName::MoreGamesButton);
    FlowLinks::open(FlowLinks::storePage(useBackLink_));
  }
  if (mainMenu.Fakkebuk && mainMenu.Fakkebuk->enabled() && pressed(mainMenu.Fakkebuk.get())) {
    IO::LogActionCall(laa, data::ActionName::Fasche);
    FlowLinks::open(FlowLinks::socialPage());
  }
}

void MainMenuController::optionsInput() {
  const OptionsMenuProps& o = optionMenu;
  if ((pressed(o.Back) || backPressed()) && o.Back && o.Back->clickable) {
    if (IO::Settings::Quality() == lastQuality_) {
      run(VisMainMenu(true));
      run(VisOptions(false));
    } else {
      // A new quality level is applied by reloading the menu through its loader.
      engine::scene::SceneManager::loadScene("loader_mm");
    }
  }
  cycleOptions();
  if (pressed(o.SetControlSize)) {
    run(VisControlMenu(true));
    run(VisOptions(false));
  }
}

void MainMenuController::cycleOptions() {
  const OptionsMenuProps& o = optionMenu;
  using Get = int32_t (*)();
  using Set = void (*)(int32_t);
  struct Row {
    const Button& label;
    const Button& toggle;
    Get get;
    Set set;
    int last;
  };
  const Row rows[] = {
      {o.MusicMenu, o.MusicMenuSwitch, &IO::Settings::Music, &IO::Settings::setMusic, 1},
      {o.Quality, o.QualitySwitch, &IO::Settings::Quality, &IO::Settings::setQuality, 3},
      {o.MirrorHud, o.MirrorHudSwitch, &IO::Settings::MirrorHud, &IO::Settings::setMirrorHud, 1},
      {o.InputHud, o.InputHudSwitch, &IO::Settings::InputHud, &IO::Settings::setInputHud, 2},
      {o.Difficulty, o.DifficultySwitch, &IO::Settings::Difficulty, &IO::Settings::setDifficulty, 2},
      {o.Cam, o.CamSwitch, &IO::Settings::DefaultCam, &IO::Settings::setDefaultCam, 2},
      {o.AutoRev, o.AutoRevSwitch, &IO::Settings::AutoReverse, &IO::Settings::setAutoReverse, 1},
  };
  for (const Row& row : rows) {
    if (!pressed(row.label) && !pressed(row.toggle)) continue;
    // Two-valued rows switch to 1 from any value below 1.
    const int v = row.get();
    const int value = v < row.last ? (row.last == 1 ? 1 : v + 1) : 0;
    row.set(value);
    if (row.toggle) row.toggle->SwitchAltCaption(value);
    if (&row.label != &o.MusicMenu || !Music) continue;
    if (Music->isPlaying() && value == 0) {
      Music->pause();
    } else if (!Music->isPlaying() && value == 1) {
      Music->play();
    }
  }
}

void MainMenuController::controlMenuInput() {
  const Button& back = controlMenu.Back;
  if ((pressed(back) || backPressed()) && back && back->clickable) {
    run(VisOptions(true));
    run(VisControlMenu(false));
  }
}

void MainMenuController::creditsInput() {
  const Button& back = creditsMenu.back;
  if ((pressed(back) || backPressed()) && back && back->clickable) {
    run(VisMainMenu(true));
    run(VisCredits(false));
  }
}

void MainMenuController::setButtonText(const Button& button, const std::string& text) {
  if (button && button->button) button->button->text = text;
}

}  // namespace game::flow
