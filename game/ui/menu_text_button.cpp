/*
 * Prepares a menu button's text once at start and later moves it with coroutines. The start step
 * fixes the language, which later caption switches reuse, then sets caption, font, colour and
 * place, and leaves the text hidden unless ShowForPlacing is set. Both public slides run through
 * one shared routine that shows the text again, moves and fades it frame by frame, and at the end
 * enables or disables the component. Screens own these routines, so the button can disappear while
 * one is waiting.
 */
#include "game/ui/menu_text_button.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gui/font.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/data/language_text.h"

namespace game::ui {

using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector3;

namespace {

// Auto ends in the default branch, but the start step resolves Auto from the settings before it
// would get here.
const char* languageName(MenuTextButton::CaptionProps::UseLanguage language) {
  using L = MenuTextButton::CaptionProps::UseLanguage;
  switch (language) {
    case L::English: return "English";
    case L::German: return "German";
    case L::French: return "French";
    case L::Russian: return "Russian";
    default: return "";
  }
}

// Any mode other than "md" or "hd" counts as low.
std::string classSuffix(const std::string& sizeMode) {
  if (sizeMode == "md") return "_MD";
  if (sizeMode == "hd") return "_HD";
  return "_LD";
}

}  // namespace

void MenuTextButton::registerType() {
  using T = MenuTextButton;
  // The numbers repeat the enum's own values and have to change together with them.
  engine::core::registerEnum<CaptionProps::UseLanguage>(
      "MenuTextButton/CaptionProps/UseLanguage",
      {{"Auto", 0}, {"English", 1}, {"German", 2}, {"French", 3}, {"Russian", 4}});
  engine::core::registerEnum<ShwubbleProps::Side>("MenuTextButton/ShwubbleProps/Side",
                                                  {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}});
  engine::core::registerStruct<CaptionProps::Alts>("MenuTextButton/CaptionProps/Alts")
      .field("English", &CaptionProps::Alts::English)
      .field("German", &CaptionProps::Alts::German)
      .field("French", &CaptionProps::Alts::French)
      .field("Russian", &CaptionProps::Alts::Russian);
  engine::core::registerStruct<CaptionProps>("MenuTextButton/CaptionProps")
      .field("Language", &CaptionProps::Language)
      .field("alts", &CaptionProps::alts);
  engine::core::registerStruct<PositionProp>("MenuTextButton/PositionProp")
      .field("x", &PositionProp::x)
      .field("y", &PositionProp::y)
      .field("zOrder", &PositionProp::zOrder);
  engine::core::registerStruct<ShwubbleProps>("MenuTextButton/ShwubbleProps")
      .field("fromToSide", &ShwubbleProps::fromToSide)
      .field("DriveSpeed", &ShwubbleProps::DriveSpeed)
      .field("DistanceInPercent", &ShwubbleProps::DistanceInPercent)
      .field("CallOffset", &ShwubbleProps::CallOffset);
  engine::core::registerComponent<T>("MenuTextButton")
      .field("ShowForPlacing", &T::ShowForPlacing)
      .field("caption", &T::caption)
      .field("Position", &T::Position)
      .field("FontColor", &T::FontColor)
      .field("loadExplicit", &T::loadExplicit)
      .field("FontName", &T::FontName)
      .field("shwubbleParameter", &T::shwubbleParameter)
      .field("button", &T::button)
      .field("clickable", &T::clickable);
}

void MenuTextButton::start() {
  button = getComponent<engine::gui::ScreenText>();
  transform().setLocalScale({0.0f, 0.0f, 1.0f});
  language_ = caption.Language == CaptionProps::UseLanguage::Auto ? data::IO::Settings::SysLang()
                                                                  : languageName(caption.Language);
  engine::gui::ScreenText* text = button.get();
  // An empty caption list is not fatal: the button shows a placeholder, logs its object's name and
  // still gets its font, colour and position.
  if (caption.alts.empty()) {
    if (text) text->text = ">>!<<";
    engine::core::Log::warning("[MenuTextButton]: Empty TextField detected at: '" + gameObject().name() + "'");
  } else if (text) {
    text->text = captionIn(caption.alts.front(), language_);
  }
  loadFont();
  if (text) {
    text->color = FontColor;
    text->pixelOffset = {0.0f, 0.0f};
  }
  transform().setLocalPosition({Position.x, Position.y, static_cast<float>(Position.zOrder)});
  // The text stays hidden after set-up until a slide enables it, unless ShowForPlacing keeps it
  // visible.
  if (text) text->setEnabled(ShowForPlacing);
}

void MenuTextButton::loadFont() {
  engine::gui::ScreenText* text = button.get();
  // Without a name the text keeps a font it already has.
  if (FontName.empty() && !loadExplicit && text && text->font) return;
  std::shared_ptr<engine::gui::Font> font;
  // The name "Menu" in mode "md" gives "Fonts/Menu_MD"; with loadExplicit it gives "Fonts/Menu",
  // the same in every mode.
  if (!FontName.empty() || loadExplicit) {
    std::string path = "Fonts/" + FontName + (loadExplicit ? "" : classSuffix(data::IO::Settings::SizeMode()));
    font = engine::scene::Resources::load<engine::gui::Font>(path);
  }
  // This is also reached with no load tried, when there is no name, loadExplicit is off and the
  // text has no font. The text element is then left as it is.
  if (!font) {
    engine::core::Log::error("[MenuTextButton]: '" + gameObject().name() +
                             "' failed to load the font. Make sure that a font named '" + FontName +
                             "' is present in 'Resources/Fonts'.");
    return;
  }
  if (text) text->setFont(font);
}

void MenuTextButton::SwitchAltCaption(int index) {
  // The empty check has to come first: with no captions the upper bound would be -1, below the
  // lower bound, which std::clamp does not allow. With three captions, index 5 shows the third and
  // -1 the first.
  if (caption.alts.empty() || !button) return;
  int last = static_cast<int>(caption.alts.size()) - 1;
  button->text = captionIn(caption.alts[static_cast<size_t>(std::clamp(index, 0, last))], language_);
}

const std::string& MenuTextButton::captionIn(const CaptionProps::Alts& alts, std::string_view language) {
  return data::LanguageText::pick(language, alts.English, alts.German, alts.French, alts.Russian);
}

Routine MenuTextButton::Shwubble(Ref<MenuTextButton> button, bool flyIn, int dir) {
  return slide(button, flyIn, dir, false);
}

Routine MenuTextButton::ShwubbleMenu(Ref<MenuTextButton> button, bool flyIn, int dir) {
  return slide(button, flyIn, dir, true);
}

// The reference is taken by value so that it lives in the coroutine's frame. It is tested again
// after every wait, since the button may be destroyed in between.
Routine MenuTextButton::slide(Ref<MenuTextButton> button, bool flyIn, int dir, bool holdClick) {
  if (!button) co_return;
  // Settings, colour and position are copied before the first wait, so changing those fields
  // during a slide has no effect on it.
  const ShwubbleProps params = button->shwubbleParameter;
  const engine::core::Color c = button->FontColor;
  // The lower limit keeps progress moving, so the loop can end even with a speed of 0. A speed of
  // 2 takes about half a second.
  const float speed = engine::core::mathf::clamp(params.DriveSpeed, 0.1f, 10.0f);
  const float originX = button->Position.x;
  const float originY = button->Position.y;
  const float z = static_cast<float>(button->Position.zOrder);
  if (holdClick) button->clickable = false;
  const bool horizontal = dir == 0 || dir == 1;
  const float origin = horizontal ? originX : originY;
  // Left (0) and Bottom (3) leave towards negative coordinates, Right and Top towards positive
  // ones. With origin 0.3 and distance 1, the outer point is -1.3 for Left and 1.3 for Right.
  const float out = (dir == 0 || dir == 3) ? -(origin + params.DistanceInPercent) : origin + params.DistanceInPercent;
  const float from = flyIn ? out : origin;
  const float to = flyIn ? origin : out;
  co_await engine::core::waitSeconds(params.CallOffset);
  if (!button) co_return;
  if (engine::gui::ScreenText* text = button->button.get()) {
    // The starting alpha is set only after the delay, together with enabling the text, so a button
    // sliding in does not flash up at full strength.
    text->color = {c.r, c.g, c.b, flyIn ? 0.0f : 1.0f};
    text->setEnabled(true);
  }
  float p = 0.0f;
  while (p < 1.0f) {
    p += engine::core::Time::deltaTime() * speed;
    const float v = engine::core::mathf::lerp(from, to, p);
    button->transform().setLocalPosition(horizontal ? Vector3{v, originY, z} : Vector3{originX, v, z});
    // Fading in follows the square of the progress, so the text stays faint at first: halfway the
    // alpha is 0.25. Fading out is linear, at 0.5 halfway for an opaque font colour.
    if (engine::gui::ScreenText* text = button->button.get()) text->color.a = flyIn ? p * p : c.a - p;
    co_await engine::core::endOfFrame();
    if (!button) co_return;
  }
  if (holdClick) button->clickable = true;
  // After a slide out the component is disabled; after a slide in it is enabled.
  button->setEnabled(flyIn);
}

// A missing button or text element counts as not pressed. The clickable flag plays no part in the
// result, so a caller that cares must test it too.
bool pressed(const Ref<MenuTextButton>& button) { return button && pressed(button->button.get()); }

}  // namespace game::ui
