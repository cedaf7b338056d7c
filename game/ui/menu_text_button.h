#pragma once
// A text button of the menus and dialogs: picks its caption in the player's language, loads its
// font for the resolution class, colours and places itself, and switches to alternative captions
// (the option switches show their value this way). It reads no input: the screen that owns it
// asks `pressed` and slides it with `Shwubble`.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"
#include "game/ui/press_rule.h"

namespace game::ui {

class MenuTextButton : public engine::core::Component {
 public:
  // Captions per language; alts[0] is the normal caption, further ones are alternatives.
  struct CaptionProps {
    enum class UseLanguage { Auto = 0, English = 1, German = 2, French = 3, Russian = 4 };
    // One caption in every language; an empty text falls back to English.
    struct Alts {
      std::string English;
      std::string German;
      std::string French;
      std::string Russian;
    };
    UseLanguage Language = UseLanguage::Auto;
    std::vector<Alts> alts;
  };
  struct PositionProp {
    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 1;
  };
  // How the button slides in and out.
  struct ShwubbleProps {
    enum class Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    Side fromToSide = Side::Left;
    float DriveSpeed = 2.0f;         // slide progress per second, used within 0.1 .. 10
    float DistanceInPercent = 1.0f;  // slide distance in screen fractions
    float CallOffset = 0.0f;         // seconds before the slide starts
  };

  static void registerType();

  bool ShowForPlacing = false;
  CaptionProps caption;
  PositionProp Position;
  engine::core::Color FontColor = engine::core::Color::white();
  bool loadExplicit = false;
  std::string FontName;  // under "Fonts/"
  ShwubbleProps shwubbleParameter;
  // The text element on the same object, found at set-up.
  engine::core::Ref<engine::gui::ScreenText> button;
  // Cleared while the main menu slides the button.
  bool clickable = true;

  void start() override;

  // Shows the caption alts[index], the index clamped to the captions there are.
  void SwitchAltCaption(int index);
  // The language the captions are picked in, once set up.
  const std::string& language() const { return language_; }

  // The caption of one record in a language: German, French and Russian when filled in, else
  // English.
  static const std::string& captionIn(const CaptionProps::Alts& alts, std::string_view language);

  // Slides a text button in or out along one screen axis (dir: a ShwubbleProps::Side value),
  // fading its text; run it as a routine of the screen that owns the button.
  static engine::core::Routine Shwubble(engine::core::Ref<MenuTextButton> button, bool flyIn, int dir);
  // The main menu's slide: the button is not clickable from its start (the wait included) to
  // its end.
  static engine::core::Routine ShwubbleMenu(engine::core::Ref<MenuTextButton> button, bool flyIn, int dir);

 private:
  static engine::core::Routine slide(engine::core::Ref<MenuTextButton> button, bool flyIn, int dir, bool holdClick);
  void loadFont();

  std::string language_;
};

// The press rule for a text button: tested on its text element.
bool pressed(const engine::core::Ref<MenuTextButton>& button);

}  // namespace game::ui
