/*
 * Sets up a picture button once, at start, from the fields the registry exposes. The picture is
 * chosen first and the pixel rectangle worked out second, because in Auto mode the size is read
 * from the texture just assigned to the element. The mirrored x must be settled before the final
 * position is set. Without a screen texture on the object the element steps are skipped, but the
 * object is still placed.
 */
#include "game/ui/hud_tex_button.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

void HudTexButton::registerType() {
  using T = HudTexButton;
  engine::core::registerEnum<TextureProp::Modes>("HudTexButton/TextureProp/Modes", {{"Auto", 0}, {"UseCustomSizes", 1}});
  engine::core::registerStruct<TextureProp>("HudTexButton/TextureProp")
      .field("mode", &TextureProp::mode)
      .field("LdName", &TextureProp::LdName)
      .field("HdName", &TextureProp::HdName)
      .field("LD", &TextureProp::LD)
      .field("HD", &TextureProp::HD)
      .field("CustomLdSizeInPx", &TextureProp::CustomLdSizeInPx)
      .field("CustomMdSizeInPx", &TextureProp::CustomMdSizeInPx)
      .field("CustomHdSizeInPx", &TextureProp::CustomHdSizeInPx);
  engine::core::registerStruct<PositionProp>("HudTexButton/PositionProp")
      .field("x", &PositionProp::x)
      .field("y", &PositionProp::y)
      .field("zOrder", &PositionProp::zOrder);
  engine::core::registerComponent<T>("HudTexButton")
      .field("texture", &T::texture)
      .field("position", &T::position)
      .field("mirrorPos", &T::mirrorPos)
      .field("MirrorAblility", &T::MirrorAblility)
      .field("MirrorExtra", &T::MirrorExtra);
}

void HudTexButton::start() {
  isHD_ = data::IO::Settings::IsHD();
  myTex_ = getComponent<engine::gui::ScreenTexture>();
  pickPicture();
  sizeRect();
  // Mirroring flips x about the middle of a 0 to 1 range: 0.2 becomes 0.8. The result replaces
  // position.x, while y and zOrder stay those of position.
  if (MirrorAblility && data::IO::Settings::MirrorHud() > 0) {
    position.x = 1.0f - (MirrorExtra ? mirrorPos.x : position.x);
  }
  if (myTex_) myTex_->pixelInset = rect_;
  transform().setLocalScale({0.0f, 0.0f, 1.0f});
  transform().setPosition({position.x, position.y, static_cast<float>(position.zOrder)});
}

void HudTexButton::pickPicture() {
  std::shared_ptr<engine::render::Texture> picture;
  // One direct texture reference is enough to turn off loading by name.
  if (!texture.LD && !texture.HD) {
    picture = engine::scene::Resources::load<engine::render::Texture>("Interface/" +
                                                                      (isHD_ ? texture.HdName : texture.LdName));
  } else {
    picture = isHD_ ? texture.HD : texture.LD;
  }
  if (myTex_) myTex_->texture = picture;
}

void HudTexButton::sizeRect() {
  float w = 0.0f;
  float h = 0.0f;
  if (texture.mode == TextureProp::Modes::UseCustomSizes) {
    // The size follows the resolution class, while the picture follows the HD flag.
    const std::string mode = data::IO::Settings::SizeMode();
    // The low size stands for every mode other than "md" and "hd".
    engine::core::Vector2 size = texture.CustomLdSizeInPx;
    if (mode == "md") size = texture.CustomMdSizeInPx;
    if (mode == "hd") size = texture.CustomHdSizeInPx;
    customWidth_ = size.x;
    customHeight_ = size.y;
    w = customWidth_;
    h = customHeight_;
  } else if (myTex_ && myTex_->texture) {
    w = static_cast<float>(myTex_->texture->width());
    h = static_cast<float>(myTex_->texture->height());
  }
  // The offset of minus half the size centres the rectangle on the object's position: 200 by 100
  // gives -100, -50, 200, 100.
  rect_ = {-w * 0.5f, -h * 0.5f, w, h};
}

}  // namespace game::ui
