#pragma once
// A picture on the screen: drawn in its pixel inset around the anchor point, tinted by `color`,
// where 0.5 grey on every channel shows the picture as it is (the drawn colour is twice the
// tint, alpha clamped to 1). The object's x and y scale add that fraction of the screen size to
// the inset, centred on the anchor point; with scale (0, 0, 1) the inset alone counts.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/rect.h"
#include "engine/gui/screen_element.h"
#include "engine/render/texture.h"

namespace engine::gui {

class ScreenTexture : public ScreenElement {
 public:
  static void registerType();

  std::shared_ptr<render::Texture> texture;
  core::Color color{0.5f, 0.5f, 0.5f, 0.5f};
  core::Rect pixelInset;

  core::Rect getScreenRect() const override;
  void draw(render::DrawList2D& list) override;
  // The colour the picture is multiplied by when drawn.
  core::Color drawnColor() const;
};

}  // namespace engine::gui
