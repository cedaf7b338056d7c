#pragma once
// The main-menu scene: seven screens over a 3D showroom of the cars, one at a time (main menu,
// options, control-size setup, credits, car, theme and mission selection). Every screen's
// buttons slide in one after another and out the same way; a screen takes taps only while it
// is active. Choosing a mission stores the selection and loads the loader or a steering offer.
// The controller holds the scene's fields; each screen and the showroom is a class of its own.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/flow/car_selection_screen.h"
#include "game/flow/control_size_screen.h"
#include "game/flow/credits_screen.h"
#include "game/flow/main_screen.h"
#include "game/flow/mission_screen.h"
#include "game/flow/options_screen.h"
#include "game/flow/setup_control_sizes.h"
#include "game/flow/showroom.h"
#include "game/flow/theme_screen.h"
#include "game/ui/complex_button.h"
#include "game/ui/hud_element.h"
#include "game/ui/menu_text_button.h"

namespace game::flow {

class MainMenuController : public engine::core::Component {
 public:
  using Button = engine::core::Ref<ui::MenuTextButton>;
  using Element = engine::core::Ref<engine::gui::ScreenTexture>;
  using Hud = engine::core::Ref<ui::HudElement>;
  using Point = engine::core::Ref<engine::core::Transform>;
  using Tile = engine::core::Ref<ui::ComplexButton>;

  struct MainMenuProps {
    Button Start, Options, Credits, Exit;
    engine::core::Ref<engine::gui::ScreenText> Version;
    Element More, Fakkebuk;  // each with a HudElement on its object
    bool active = false;
  };
  // Each option is a label and a switch whose captions name the setting's values 0, 1, 2, 3.
  struct OptionsMenuProps {
    Button MusicMenu, MusicMenuSwitch, Quality, QualitySwitch, MirrorHud, MirrorHudSwitch, InputHud, InputHudSwitch;
    Button Difficulty, DifficultySwitch, Cam, CamSwitch, AutoRev, AutoRevSwitch, Sensors, SensorsSwitch;
    Button SetControlSize, Tutorial, Back;
    bool active = false;
  };
  struct ControlSizeMenuProps {
    Button Back;
    engine::core::Ref<SetupControlSizes> Node;
    bool active = false;
  };
  struct CreditsMenuProps {
    Button header, names, stHeader, stNames, disclaimer, back;
    Element logoA, logoB, logoC;
    bool active = false;
  };
  struct SelectionMenuProps {
    Button carName, next, previous, start, locked, back;
    Hud rankBase, rankRequired;
    bool active = false;
  };
  struct ThemeMenuProps {
    Button title, lockText, back;
    Hud underlay, carpark, channel, rankCarpark, rankChannel;
    bool active = false;
  };
  struct MissionMenuProps {
    std::shared_ptr<engine::render::Texture> overlay;
    Element guiOverlay;  // made at start from `overlay`
    Button name, back, previous, next;
    Tile mButtonA, mButtonB, mButtonC, mButtonD, mButtonE, mButtonF;
    bool active = false;
  };
  // One showroom place: entry 0 is the main-menu view, entries 1 to 6 the cars.
  struct EntryProps {
    std::string name;
    engine::core::Ref<engine::core::GameObject> visual;  // places without one are skipped
    engine::core::Ref<engine::physics::Rigidbody> rigidbody;
    Point shadow, spawnPoint, storePoint, CamPos, TarPos;
    std::shared_ptr<engine::render::Texture> bodyTex, wheelTex, alphaTex;
    engine::core::Ref<engine::render::MeshRenderer> setBodyTex;
    std::vector<engine::core::Ref<engine::render::MeshRenderer>> setWheelTex, setAlphaTex;
    bool active = false;
  };

  static void registerType();

  float Version = 1.0f;
  float BlendInOffset = 0.15f;
  float MenuOutTime = 0.3f;
  engine::core::Ref<engine::audio::AudioSource> Music;
  MainMenuProps mainMenu;
  OptionsMenuProps optionMenu;
  ControlSizeMenuProps controlMenu;
  CreditsMenuProps creditsMenu;
  SelectionMenuProps carSelectionMenu;
  ThemeMenuProps themeMenu;
  MissionMenuProps MissionMenu;
  std::vector<EntryProps> entry;
  std::shared_ptr<engine::render::Material> BodyMat, WheelMat, AlphaMat, DefaultMat;
  Point camTarget;
  std::string laa;
  int csIndex = 0;
  // The build's notice at the start of the version label (the studio's years and name).
  std::string versionNotice;

  void start() override;
  void update() override;
  void lateUpdate() override;

  // Show and hide sequences.
  engine::core::Routine VisMainMenu(bool visible);
  engine::core::Routine VisOptions(bool visible);
  engine::core::Routine VisControlMenu(bool visible);
  engine::core::Routine VisCredits(bool visible);
  engine::core::Routine VisCarSelection(bool visible);
  engine::core::Routine VisThemeMenu(bool visible);
  engine::core::Routine VisMissionMenu(bool visible);
  engine::core::Routine MissionMenusOverlay(bool enable, bool overlayOnly);
  engine::core::Routine MusicVolumeFade(float newVolume);
  // The main menu's slide of a text button (not clickable while it runs).
  void Shwubble(const Button& button, bool flyIn, int dir);

  void spawnCar();
  void refreshCarState();
  void refreshThemeState();
  void switchPage(int f);
  // The mission choice opens on its first page.
  void firstMissionPage();
  // The scene a chosen mission goes through: a steering offer or the loader.
  static std::string startNow();

  // "G", "S", "W" or "undefined" for the store choice.
  static std::string storeLetter(int backLink);
  // The text of a caption record in the locked-car line's language rule: English for
  // "English", Russian for "Russian", German for every other language.
  static const std::string& lockLanguageText(const ui::MenuTextButton::CaptionProps::Alts& alts,
                                             std::string_view language);

  int pageIndex() const { return missionScreen_.page(); }
  int csLength() const { return csLength_; }
  bool specialCondition() const { return carScreen_.specialCondition(); }
  bool lockedState() const { return carScreen_.locked(); }
  bool themeLocked() const { return themeScreen_.locked(); }
  bool waitingThroughBlend() const { return showroom_.settling(); }
  int lastQuality() const { return optionsScreen_.lastQuality(); }

 private:
  MainScreen mainScreen_{*this};
  OptionsScreen optionsScreen_{*this};
  ControlSizeScreen controlScreen_{*this};
  CreditsScreen creditsScreen_{*this};
  CarSelectionScreen carScreen_{*this};
  ThemeScreen themeScreen_{*this};
  MissionScreen missionScreen_{*this};
  Showroom showroom_{*this};
  int csLength_ = 0;
  int useBackLink_ = 0;
};

}  // namespace game::flow
