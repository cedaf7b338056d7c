#pragma once
// Fades the colour of the text or texture element on its object between a starting colour (out)
// and a target colour (in), optionally switching the element on and off with the fade and
// ending its own life or its object's at the end. An order given during a fade runs after it;
// of several such orders only the last counts.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"

namespace game::ui {

class UiFade : public engine::core::Component {
 public:
  static void registerType();

  engine::core::Color StartingColor = engine::core::Color::clear();
  bool UseAcutalColorAsTarget = true;
  engine::core::Color TargetColor{0.5f, 0.5f, 0.5f, 1.0f};
  float TravelDuration = 1.0f;  // seconds, used within 0.001 .. 10
  bool OffsetOnce = false;
  float StartingOffset = 0.0f;  // seconds before a fade; above 0 switches the delay on
  bool AutomaticStart = true;
  bool DestroyOnTarget = false;
  bool DestroyCompletely = false;
  bool FadeEqualActive = false;

  void start() override;

  void FadeIn();
  void FadeOut();
  // Shows the starting colour at once (a running fade goes on and overwrites it).
  void HideImmediate();

  bool fadeRunning() const { return colorIsShwubbling_; }
  bool orderQueued() const { return queued_; }

 private:
  engine::core::Color color() const;
  void setColor(const engine::core::Color& c);
  void setElementEnabled(bool on);
  void order(bool in);
  engine::core::Routine shwubbleColor(engine::core::Color from, engine::core::Color to, bool state);
  engine::core::Routine queueLastOrder();

  engine::core::Ref<engine::gui::ScreenText> text_;
  engine::core::Ref<engine::gui::ScreenTexture> picture_;
  bool useOffset_ = false;
  bool isText_ = false;
  bool colorIsShwubbling_ = false;
  bool queueOrderDir_ = false;
  bool queued_ = false;
};

}  // namespace game::ui
