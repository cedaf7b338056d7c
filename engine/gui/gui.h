#pragma once
// The immediate-mode GUI, for components' onGUI: each call draws its control at once and a button
// tells in the same call whether it was pressed. Rectangles are pixels from the top-left corner.
//
// The drawing state (color, backgroundColor, contentColor, enabled, matrix) starts every frame
// white, enabled and untransformed and then stays as set until changed; a caller that changes
// the matrix saves and restores it. `matrix` maps GUI pixels to GUI pixels (e.g. a rotation about
// a pivot) and applies to drawing and to hit tests alike.
//
// The primary pointer (the first touch, or the mouse, which stands in for it) presses a button
// when it goes down inside the button and is released inside it; the first enabled button under
// the pointer when it goes down takes the press. Disabled controls are drawn dimmed and take no
// press.
//
// Automatic layout: beginArea(rect) starts a column in which layoutLabel and layoutButton take
// the next place from top to bottom; beginHorizontal()/endHorizontal() put controls side by side
// in their natural widths. flexibleSpace() takes the room the other controls leave, as measured
// in the frame before (the first frame of a layout has none).
#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_style.h"
#include "engine/render/texture.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::gui {

class Gui {
 public:
  // Multiplies everything drawn.
  static inline core::Color color = core::Color::white();
  // Multiplies the backgrounds of controls, and their texts respectively.
  static inline core::Color backgroundColor = core::Color::white();
  static inline core::Color contentColor = core::Color::white();
  static inline bool enabled = true;
  static inline core::Matrix4x4 matrix;

  static const GuiSkin& skin();
  static void setSkin(const GuiSkin& skin);

  static void drawTexture(const core::Rect& rect, const std::shared_ptr<render::Texture>& texture);
  static void box(const core::Rect& rect, std::string_view text);
  static void box(const core::Rect& rect, std::string_view text, const GuiStyle& style);
  static void label(const core::Rect& rect, std::string_view text);
  static void label(const core::Rect& rect, std::string_view text, const GuiStyle& style);
  static bool button(const core::Rect& rect, std::string_view text);
  static bool button(const core::Rect& rect, std::string_view text, const GuiStyle& style);

  // matrix = (rotation by `angle` degrees about `pivot`) * matrix. GUI y points down, so a
  // positive angle turns clockwise on the screen.
  static void rotateAroundPivot(float angle, core::Vector2 pivot);

  // The size a text needs in a style (with padding), unwrapped; and its height when wrapped to
  // `width`.
  static core::Vector2 calcSize(std::string_view text, const GuiStyle& style);
  static float calcHeight(std::string_view text, float width, const GuiStyle& style);

  static void beginArea(const core::Rect& rect);
  static void endArea();
  static void beginHorizontal();
  static void endHorizontal();
  static void layoutLabel(std::string_view text);
  static void layoutLabel(std::string_view text, const GuiStyle& style);
  // maxWidth 0: as wide as the column (in a column) or the text (side by side).
  static bool layoutButton(std::string_view text, float maxWidth = 0.0f, float minHeight = 0.0f);
  static bool layoutButton(std::string_view text, float maxWidth, float minHeight, const GuiStyle& style);
  static void space(float pixels);
  static void flexibleSpace();
  // The rectangle of the last control drawn (placed by a layout or given).
  static core::Rect lastRect();

  // Called by the GUI layer around the components' onGUI calls.
  static void beginFrame();
  static void endFrame();
  // Forgets the pressed control and the layouts measured (scene changes).
  static void reset();

 private:
  friend class runtime::Runtime;
  // Back to how a run starts: reset(), the default skin, colours, matrix and enabled.
  static void restart();
};

}  // namespace engine::gui
