#pragma once
// The control-size editor of the options: previews of the three pedal buttons and the steering
// wheel at their mission sizes, and two size buttons whose left and right zones step the stored
// sizes down and up.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"

namespace game::flow {

class SetupControlSizes : public engine::core::Component {
 public:
  // A size button: a picture with a value label.
  struct EmulatedUiButton {
    engine::core::Ref<engine::gui::ScreenTexture> Graphic;
    engine::core::Ref<engine::gui::ScreenText> Message;

    void Visible(bool state);
    void TextMsgReplace(const std::string& msg);
  };
  // The steering wheel as the driving controls draw it.
  struct EmulatedSteerWheel {
    bool held = false;
    bool draw = false;
    float size = 0.0f;  // pixels
    float angle = 0.0f;  // degrees
    float tempAngle = 0.0f;
    engine::core::Vector2 cornerOffset;  // pixels
    engine::core::Vector2 deltaPivot;    // turning point from the wheel's centre, pixels
    engine::core::Vector2 texCenter;     // screen pixels from the bottom-left
    engine::core::Rect placement;        // GUI pixels from the top-left
    std::shared_ptr<engine::render::Texture> texture;
  };

  static void registerType();

  EmulatedUiButton ButtonScaleButtons;
  EmulatedUiButton ButtonScaleWheel;
  engine::core::Ref<engine::gui::ScreenTexture> Gas;
  engine::core::Ref<engine::gui::ScreenTexture> Brake;
  engine::core::Ref<engine::gui::ScreenTexture> Reverse;
  EmulatedSteerWheel Wheel;

  void start() override;
  void update() override;
  void onGUI() override;

  // Shows the editor and lets it take input, or hides it.
  void SetActivity(bool state);
  bool actionState() const { return actionState_; }

  // "+2", "0", "-3".
  static std::string valueText(int step);
  // The pedal and wheel sizes in pixels for a size factor and a size step.
  static int pedalSize(float sizeMul, int step);
  static int wheelSize(float sizeMul, int step);

 private:
  void updateInterface();
  // -1 for a release on the left 30 % of the button, +1 on the right 30 %, else 0.
  static int stepAt(const EmulatedUiButton& button, engine::core::Vector2 at);

  bool actionState_ = false;
};

}  // namespace game::flow
