/*
 * Turns the component into one textured quad: the rectangle comes from the anchor point, the
 * object's scale and the pixel inset, the colour from the doubled tint.
 */
#include "engine/gui/screen_texture.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"

namespace engine::gui {

void ScreenTexture::registerType() {
  core::registerComponent<ScreenTexture>("ScreenTexture")
      .field("texture", &ScreenTexture::texture)
      .field("color", &ScreenTexture::color)
      .field("pixelInset", &ScreenTexture::pixelInset);
}

core::Rect ScreenTexture::getScreenRect() const {
  core::Vector2 anchor = anchorPixels();
  core::Vector3 scale = transform().lossyScale();
  float w = scale.x * static_cast<float>(core::Screen::width());
  float h = scale.y * static_cast<float>(core::Screen::height());
  // On a 1000 by 500 screen, anchor (500, 250), scale (0.1, 0.2) and inset (10, 0, 20, 0) give
  // (460, 200, 120, 100).
  return {anchor.x - w * 0.5f + pixelInset.x, anchor.y - h * 0.5f + pixelInset.y, w + pixelInset.width,
          h + pixelInset.height};
}

core::Color ScreenTexture::drawnColor() const {
  // Only alpha is clamped; a red of 0.8 goes out as 1.6.
  return {color.r * 2.0f, color.g * 2.0f, color.b * 2.0f, std::min(color.a * 2.0f, 1.0f)};
}

void ScreenTexture::draw(render::DrawList2D& list) {
  // Without a texture nothing is drawn, yet hitTest still answers from the rectangle.
  if (!texture) return;
  render::Quad2D q;
  q.texture = texture;
  q.rect = getScreenRect();
  q.color = drawnColor();
  list.add(std::move(q));
}

}  // namespace engine::gui
