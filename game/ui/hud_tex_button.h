#pragma once
// Places and sizes a picture button on the screen texture of its object for the resolution
// class, and mirrors it left-right when the player chose the mirrored HUD. Screens hit-test its
// texture element.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"

namespace game::ui {

class HudTexButton : public engine::core::Component {
 public:
  struct TextureProp {
    enum class Modes { Auto = 0, UseCustomSizes = 1 };
    Modes mode = Modes::Auto;
    std::string LdName;  // under "Interface/"
    std::string HdName;  // under "Interface/"
    std::shared_ptr<engine::render::Texture> LD;
    std::shared_ptr<engine::render::Texture> HD;
    engine::core::Vector2 CustomLdSizeInPx;
    engine::core::Vector2 CustomMdSizeInPx;
    engine::core::Vector2 CustomHdSizeInPx;
  };
  struct PositionProp {
    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 1;
  };

  static void registerType();

  TextureProp texture;
  PositionProp position;
  PositionProp mirrorPos;  // its x stands in when mirrored with MirrorExtra
  bool MirrorAblility = false;
  bool MirrorExtra = false;

  void start() override;

  engine::gui::ScreenTexture* textureElement() const { return myTex_.get(); }
  const engine::core::Rect& rect() const { return rect_; }
  engine::core::Vector2 customSize() const { return {customWidth_, customHeight_}; }

 private:
  void pickPicture();
  void sizeRect();

  bool isHD_ = false;
  engine::core::Ref<engine::gui::ScreenTexture> myTex_;
  float customWidth_ = 0.0f;
  float customHeight_ = 0.0f;
  engine::core::Rect rect_;
};

}  // namespace game::ui
