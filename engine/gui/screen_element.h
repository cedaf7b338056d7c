#pragma once
// Base of the elements drawn on the screen over the 3D scene (screen textures and texts). An
// element stands at its object's position: x and y are fractions of the screen from the
// bottom-left corner, z is the drawing order (higher z in front, equal z by creation order).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/render/draw_list_2d.h"

namespace engine::gui {

class ScreenElement : public core::Component {
 public:
  ScreenElement();
  ~ScreenElement() override;

  void onEnable() override;
  void onDisable() override;

  // The drawn rectangle in pixels from the bottom-left corner.
  virtual core::Rect getScreenRect() const = 0;
  // Whether a point (pixels from the bottom-left corner) lies inside the drawn rectangle. It
  // looks at the rectangle only: callers check `enabled()` where they mean it.
  bool hitTest(core::Vector2 screenPoint) const { return getScreenRect().contains(screenPoint); }

  // The anchor point in pixels and the drawing order.
  core::Vector2 anchorPixels() const;
  float depth() const;
  uint64_t creationOrder() const { return creationOrder_; }

  virtual void draw(render::DrawList2D& list) = 0;

  // Every enabled element on an active object, in no particular order.
  static const std::vector<ScreenElement*>& enabledElements();

 private:
  uint64_t creationOrder_;
};

}  // namespace engine::gui
