#pragma once
// The game's general screen element: a picture on the screen texture of its own object, placed
// by an anchor and screen fractions, sized for the resolution class, with an optional number
// label. It knows an inside and an outside position and slides (blend), jumps (blendInstant)
// and shakes (doRumble) between them.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/gui/text_style.h"
#include "engine/render/texture.h"

namespace game::ui {

class HudElement : public engine::core::Component {
 public:
  // Which picture and how it is sized.
  struct TextureProp {
    enum class Modes { Auto = 0, UseCustomSizes = 1, RecalculateFormHD = 2 };
    Modes mode = Modes::Auto;
    std::string LdName;  // under "Interface/"
    std::string HdName;  // under "Interface/"
    std::shared_ptr<engine::render::Texture> LD;
    std::shared_ptr<engine::render::Texture> HD;
    engine::core::Vector2 CustomLdSizeInPx;
    engine::core::Vector2 CustomHdSizeInPx;
    engine::core::Color targetRumbleColor{0.5f, 0.5f, 0.5f, 1.0f};
  };
  // Where the element stands and how it slides.
  struct PositionProp {
    enum class Anchor { Center = 0, TopLeft = 1, TopCenter = 2, TopRight = 3, BottomLeft = 4, BottomCenter = 5, BottomRight = 6 };
    enum class BlendMode { None = 0, DefaultOutside = 1, DefaultInside = 2 };
    Anchor anchor = Anchor::Center;
    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 1;
    BlendMode blendMode = BlendMode::None;
    bool WaitThruBlending = true;
    bool SafeOutside = false;
    float waitTime = 1.0f;
    float speed = 4.0f;
    float outsideFactor = 0.0f;
  };
  // The label's settings.
  struct AttachedProp {
    engine::gui::TextAnchor anchor = engine::gui::TextAnchor::UpperLeft;
    float xPixelOffset = 0.0f;  // low-resolution pixels from the picture's centre
    float yPixelOffset = 0.0f;
    engine::core::Color CustomColor = engine::core::Color::white();
    std::string FontName;  // under "Fonts/", without the class suffix
  };

  static void registerType();

  TextureProp texture;
  PositionProp position;
  bool AutoBlendIn = false;
  bool enableAttachedText = false;
  AttachedProp attachedText;
  engine::core::Ref<engine::audio::AudioSource> attachedSound;
  // Whether the element was last ordered in.
  bool isVisible = false;

  void start() override;

  // Slides to the inside (true) or the outside position. A running slide is not cancelled.
  void blend(bool blendIn);
  // Jumps to the inside (true) or the outside position.
  void blendInstant(bool blendIn);
  // The label becomes the number (none for -1) followed by `additional`; with `enrage`, values
  // of 4 and below pulse while the caller keeps calling every frame.
  void setText(int outValue, std::string_view additional, bool enrage);
  // Shakes the element with a colour flash (once at a time) and plays attachedSound.
  void doRumble(bool playAudio);

  // What set-up worked out, for the screens and tests.
  const engine::core::Vector3& inside() const { return inside_; }
  const engine::core::Vector3& outside() const { return outside_; }
  const engine::core::Rect& rect() const { return rect_; }
  engine::core::Vector2 textOffset() const { return textOffset_; }
  engine::core::Vector2 customSize() const { return {customWidth_, customHeight_}; }
  engine::gui::ScreenTexture* textureElement() const { return myTex_.get(); }
  engine::gui::ScreenText* textNode() const { return textNode_.get(); }
  float lerp() const { return lerp_; }
  bool rumbling() const { return rumble_; }

 private:
  void pickPicture();
  bool sizeRect();
  void anchorRect();
  void createLabel();
  engine::core::Routine setSafeOutside();
  engine::core::Routine fly(engine::core::Vector3 To);
  float getTimeOffset() const;
  engine::core::Routine Rumble(engine::core::Ref<engine::core::GameObject> element, float duration);

  engine::core::Ref<engine::gui::ScreenTexture> myTex_;
  float customWidth_ = 0.0f;
  float customHeight_ = 0.0f;
  float lerp_ = 0.0f;  // shared by every slide that runs at once
  engine::core::Rect rect_;
  engine::core::Ref<engine::gui::ScreenText> textNode_;
  engine::core::Vector2 textOffset_;
  engine::core::Vector3 inside_;
  engine::core::Vector3 outside_;
  bool isHD_ = false;
  bool rumble_ = false;
  bool init_ = true;
};

}  // namespace game::ui
