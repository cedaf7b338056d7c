/*
 * Draws the immediate-mode controls and lays them out, turning GUI rectangles with y down into
 * quads with y up for the current 2D draw list. One shared state holds the skin, the pointer, the
 * open layout groups and the id of the pressed button. beginFrame must come before a frame's
 * controls, because it reads the pointer and restarts the numbering of controls and groups.
 * endFrame closes the groups and stores their flexible-space shares for the next frame. Layout
 * calls work out a rectangle and hand it to the plain label or button call, which ends in
 * drawControl.
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gui/font_atlas.h"
#include "engine/gui/text_layout.h"
#include "engine/input/input.h"
#include "engine/render/draw_list_2d.h"

namespace engine::gui {
namespace {

constexpr float kSpacing = 4.0f;     // between controls of a layout
constexpr float kDisabledAlpha = 0.5f;

struct Pointer {
  core::Vector2 position;  // GUI pixels
  bool down = false;
  bool held = false;
  bool up = false;
  bool canceled = false;
};

// An open area or row. The cursor is an absolute GUI coordinate along the main axis (x in a row, y
// in a column), while consumed is a length. The id is the group's number in the frame's order of
// opening, so it matches last frame's group only while the same groups open in the same order.
struct LayoutGroup {
  core::Rect rect;
  bool horizontal = false;
  bool implicit = false;  // the whole screen, for layout calls outside any area
  float cursor = 0.0f;
  float consumed = 0.0f;  // along the main axis, flexible spaces not counted
  float extent = 0.0f;    // across it
  int id = 0;
  int flexCount = 0;
};

struct GuiState {
  GuiSkin skin = GuiSkin::defaultSkin();
  Pointer pointer;
  int controlCount = 0;
  // 0 means that no button is pressed; button ids start at 1. It outlives the frame, since a press
  // and its release usually fall in different frames.
  int activeId = 0;
  std::vector<LayoutGroup> groups;
  int groupCount = 0;
  std::map<int, float> flexShare;  // by group id, measured in the previous frame
  core::Rect lastRect;
};

// The state is built on the first call, not at program start, so the default skin and its textures
// are not made before something needs them.
GuiState& state() {
  static GuiState s;
  return s;
}

float screenHeight() { return static_cast<float>(core::Screen::height()); }

// The comparison is exact. A matrix that is off by a rounding error counts as a transform and just
// takes the general path.
bool isIdentity(const core::Matrix4x4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (m.m[c][r] != (c == r ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

// The GUI matrix for quads, whose corners are in screen pixels from the bottom-left: flip to GUI
// space, apply, flip back.
core::Matrix4x4 screenTransform() {
  // The flip maps y to height - y and is its own inverse, so the same matrix serves on both sides.
  core::Matrix4x4 flip = core::Matrix4x4::translate({0.0f, screenHeight(), 0.0f}) * core::Matrix4x4::scale({1.0f, -1.0f, 1.0f});
  return flip * Gui::matrix * flip;
}

// The inverse of the matrix's 2D part applied to a point; false when it squashes the plane.
bool inverseMap(const core::Matrix4x4& m, core::Vector2 p, core::Vector2& out) {
  // Only the upper-left 2x2 part and the translation count. The translation is taken off first,
  // then the 2x2 part is inverted through its determinant.
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-8f) return false;
  float x = p.x - m.at(0, 3);
  float y = p.y - m.at(1, 3);
  out = {(d * x - b * y) / det, (-c * x + a * y) / det};
  return true;
}

// The pointer is taken back through the matrix instead of moving the rectangle, so a rotated
// control is still tested against its plain rectangle. With a matrix that cannot be inverted
// nothing is hit.
bool pointerInside(const core::Rect& rect) {
  core::Vector2 local;
  return inverseMap(Gui::matrix, state().pointer.position, local) && rect.contains(local);
}

Pointer readPointer() {
  Pointer p;
  float h = screenHeight();
  // While there is a touch, the mouse is not looked at. Positions are flipped from y up to GUI y
  // down.
  if (input::Input::touchCount() > 0) {
    input::Touch t = input::Input::getTouch(0);
    p.position = {t.position.x, h - t.position.y};
    p.down = t.phase == input::TouchPhase::Began;
    // A canceled touch also counts as up, so that the pressed button lets go; the separate
    // canceled flag keeps button() from reporting a click.
    p.up = t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled;
    p.canceled = t.phase == input::TouchPhase::Canceled;
    p.held = !p.up;
    return p;
  }
  core::Vector2 m = input::Input::mousePosition();
  p.position = {m.x, h - m.y};
  p.down = input::Input::getMouseButtonDown(0);
  p.up = input::Input::getMouseButtonUp(0);
  p.held = input::Input::getMouseButton(0);
  return p;
}

float dimmed(float alpha) { return Gui::enabled ? alpha : alpha * kDisabledAlpha; }

void addQuad(const core::Rect& gui, const std::shared_ptr<render::Texture>& texture, core::Rect uv, core::Color color,
             const core::Matrix4x4* transform) {
  render::Quad2D q;
  q.texture = texture;
  // The quad's origin is its bottom-left corner, so the height is subtracted too: on a 600-pixel
  // screen a rectangle at y 10 with height 20 starts at 570.
  q.rect = core::Rect(gui.x, screenHeight() - gui.y - gui.height, gui.width, gui.height);
  q.uv = uv;
  q.color = color;
  if (transform) q.transform = *transform;
  render::DrawList2D::current().add(std::move(q));
}

// The background in nine pieces: corners unstretched, edges stretched one way, the middle both.
void drawSliced(const core::Rect& r, const std::shared_ptr<render::Texture>& texture, float border, core::Color color,
                const core::Matrix4x4* transform) {
  // The border shrinks to half the smaller side, so opposite corners meet but never overlap in a
  // small control.
  float b = std::max(0.0f, std::min({border, r.width * 0.5f, r.height * 0.5f}));
  // The picture's border is cut by the same factor as the drawn one. With border 8, a 32-pixel
  // texture and a control 12 wide, b is 6 and bu is 0.25 * 6/8 = 0.1875. The cap of 0.5 keeps the
  // slices from crossing in a texture narrower than two borders.
  float bu = border > 0.0f ? std::min(0.5f, border / static_cast<float>(texture->width())) * (b / border) : 0.0f;
  float bv = border > 0.0f ? std::min(0.5f, border / static_cast<float>(texture->height())) * (b / border) : 0.0f;
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
  const float us[4] = {0.0f, bu, 1.0f - bu, 1.0f};
  const float vs[4] = {1.0f, 1.0f - bv, bv, 0.0f};  // v runs up from the picture's bottom
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      core::Rect piece(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
      // The middle row or column vanishes when the borders take up the whole size.
      if (piece.width <= 0.0f || piece.height <= 0.0f) continue;
      addQuad(piece, texture, core::Rect(us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]), color, transform);
    }
  }
}

TextSettings textSettings(const GuiStyle& style, float wrapWidth) {
  TextSettings s;
  s.font = style.font;
  s.size = style.fontSize;
  s.style = style.fontStyle;
  s.richText = style.richText;
  // 0 stands for no wrapping, so a wrapping style in a box without room gets at least 1 instead of
  // turning into unwrapped text.
  s.wrapWidth = style.wordWrap ? std::max(wrapWidth, 1.0f) : 0.0f;
  return s;
}

void drawText(const core::Rect& r, std::string_view text, const GuiStyle& style, core::Color color,
              const core::Matrix4x4* transform) {
  if (text.empty()) return;
  core::Rect c(r.x + style.padding.left, r.y + style.padding.top, r.width - style.padding.horizontal(),
               r.height - style.padding.vertical());
  TextLayout layout = TextLayout::build(text, textSettings(style, c.width));
  float hf = horizontalFraction(style.alignment);
  // The free room is split by the alignment's fraction and rounded, so the text block starts on a
  // whole pixel. For text larger than its box the room is negative, and the text sticks out of the
  // box.
  float left = std::round(c.x + (c.width - layout.width()) * hf);
  float top = std::round(c.y + (c.height - layout.height()) * verticalFraction(style.alignment));
  TextPlacement p;
  p.topLeft = {left, screenHeight() - top};
  p.boxWidth = layout.width();
  p.alignment = hf;
  p.color = color;
  p.transform = transform;
  layout.emit(render::DrawList2D::current(), p);
}

enum class ControlState { Normal, Hover, Active };

void drawControl(const core::Rect& r, std::string_view text, const GuiStyle& style, ControlState cs) {
  state().lastRect = r;
  const GuiStyleState& st = cs == ControlState::Active ? style.active : cs == ControlState::Hover ? style.hover : style.normal;
  core::Matrix4x4 t;
  const core::Matrix4x4* transform = nullptr;
  // Without a GUI matrix the transform stays null and the quads keep their default one.
  if (!isIdentity(Gui::matrix)) {
    t = screenTransform();
    transform = &t;
  }
  if (st.background) {
    core::Color bg = Gui::color * Gui::backgroundColor;
    drawSliced(r, st.background, style.border, bg.withAlpha(dimmed(bg.a)), transform);
  }
  core::Color fg = st.textColor * Gui::color * Gui::contentColor;
  drawText(r, text, style, fg.withAlpha(dimmed(fg.a)), transform);
}

// Layout calls outside any area get a column over the whole screen, made on first use; it takes a
// group number like any other. The reference points into the vector, so it must not be used after
// another group is pushed.
LayoutGroup& currentGroup() {
  GuiState& s = state();
  if (s.groups.empty()) {
    LayoutGroup g;
    g.rect = core::Rect(0, 0, static_cast<float>(core::Screen::width()), screenHeight());
    g.cursor = 0.0f;
    g.implicit = true;
    g.id = ++s.groupCount;
    s.groups.push_back(g);
  }
  return s.groups.back();
}

// In a row this is what is left to the right of the cursor, never below 0; in a column it is the
// full width, however much is already placed.
float available(const LayoutGroup& g) {
  return g.horizontal ? std::max(0.0f, g.rect.x + g.rect.width - g.cursor) : g.rect.width;
}

// Spacing is added after each control, the last one included, so whoever needs the net size must
// take one spacing off again.
void advance(LayoutGroup& g, float along, float across) {
  g.cursor += along + kSpacing;
  g.consumed += along + kSpacing;
  g.extent = std::max(g.extent, across);
}

core::Rect place(float width, float height) {
  LayoutGroup& g = currentGroup();
  core::Rect r = g.horizontal ? core::Rect(g.cursor, g.rect.y, width, height) : core::Rect(g.rect.x, g.cursor, width, height);
  if (g.horizontal) advance(g, width, height);
  else advance(g, height, width);
  return r;
}

// The caller makes sure a group is open. What the controls left over is split evenly among the
// flexible spaces: a 400-pixel row with two 100-pixel buttons has consumed 208, so its one
// flexible space gets 192 in the next frame. A group without flexible spaces stores 0, which
// replaces an older share.
LayoutGroup popGroup() {
  GuiState& s = state();
  LayoutGroup g = s.groups.back();
  s.groups.pop_back();
  float mainSize = g.horizontal ? g.rect.width : g.rect.height;
  s.flexShare[g.id] = g.flexCount > 0 ? std::max(0.0f, mainSize - g.consumed) / static_cast<float>(g.flexCount) : 0.0f;
  return g;
}

}  // namespace

const GuiSkin& Gui::skin() { return state().skin; }

void Gui::setSkin(const GuiSkin& skin) { state().skin = skin; }

void Gui::drawTexture(const core::Rect& rect, const std::shared_ptr<render::Texture>& texture) {
  // The rectangle is recorded even when there is no texture to draw.
  state().lastRect = rect;
  if (!texture) return;
  core::Matrix4x4 t;
  bool transformed = !isIdentity(matrix);
  if (transformed) t = screenTransform();
  addQuad(rect, texture, core::Rect(0, 0, 1, 1), color, transformed ? &t : nullptr);
}

void Gui::box(const core::Rect& rect, std::string_view text) { box(rect, text, skin().box); }

void Gui::box(const core::Rect& rect, std::string_view text, const GuiStyle& style) {
  drawControl(rect, text, style, ControlState::Normal);
}

void Gui::label(const core::Rect& rect, std::string_view text) { label(rect, text, skin().label); }

void Gui::label(const core::Rect& rect, std::string_view text, const GuiStyle& style) {
  drawControl(rect, text, style, ControlState::Normal);
}

bool Gui::button(const core::Rect& rect, std::string_view text) { return button(rect, text, skin().button); }

bool Gui::button(const core::Rect& rect, std::string_view text, const GuiStyle& style) {
  GuiState& s = state();
  // The number is taken even when the button is disabled, so disabling one does not shift the ids
  // of those after it. Ids follow call order, so a button drawn or left out earlier in the frame
  // during a press moves the press to another id.
  int id = ++s.controlCount;
  bool inside = pointerInside(rect);
  bool clicked = false;
  // The check for 0 gives the press to the first button drawn under the pointer; one drawn later
  // over the same spot gets none.
  if (enabled && s.pointer.down && inside && s.activeId == 0) s.activeId = id;
  // This comes after the press check, so a press and release within one frame still click. The
  // button lets go wherever the pointer comes up, but it clicks only inside and while enabled.
  if (s.pointer.up && s.activeId == id) {
    clicked = enabled && inside && !s.pointer.canceled;
    s.activeId = 0;
  }
  ControlState cs = ControlState::Normal;
  // Dragging off a pressed button shows it as normal, and coming back shows it pressed again.
  // While one button is held, no other shows hover.
  if (enabled && s.activeId == id && inside) cs = ControlState::Active;
  else if (enabled && inside && s.activeId == 0) cs = ControlState::Hover;
  drawControl(rect, text, style, cs);
  return clicked;
}

void Gui::rotateAroundPivot(float angle, core::Vector2 pivot) {
  float rad = angle * 3.14159265358979f / 180.0f;
  core::Matrix4x4 r;
  r.at(0, 0) = std::cos(rad);
  r.at(0, 1) = -std::sin(rad);
  r.at(1, 0) = std::sin(rad);
  r.at(1, 1) = std::cos(rad);
  // Read from right to left: the present matrix first, then the pivot moves to the origin, the
  // turn is made and the pivot moves back. At 90 degrees about the origin the point (1, 0) goes to
  // (0, 1), which is down on the screen.
  matrix = core::Matrix4x4::translate({pivot.x, pivot.y, 0.0f}) * r * core::Matrix4x4::translate({-pivot.x, -pivot.y, 0.0f}) * matrix;
}

core::Vector2 Gui::calcSize(std::string_view text, const GuiStyle& style) {
  GuiStyle unwrapped = style;
  unwrapped.wordWrap = false;
  TextLayout l = TextLayout::build(text, textSettings(unwrapped, 0.0f));
  return {l.width() + style.padding.horizontal(), l.height() + style.padding.vertical()};
}

float Gui::calcHeight(std::string_view text, float width, const GuiStyle& style) {
  TextLayout l = TextLayout::build(text, textSettings(style, width - style.padding.horizontal()));
  return l.height() + style.padding.vertical();
}

// The rectangle is in GUI pixels, not relative to an open group. An area inside another group
// takes no room in it, because endArea drops the measured size.
void Gui::beginArea(const core::Rect& rect) {
  GuiState& s = state();
  LayoutGroup g;
  g.rect = rect;
  g.cursor = rect.y;
  g.id = ++s.groupCount;
  s.groups.push_back(g);
}

void Gui::endArea() {
  GuiState& s = state();
  // An area cannot end while a row inside it is still open, and the implicit screen column is not
  // the caller's to end.
  if (s.groups.empty() || s.groups.back().horizontal || s.groups.back().implicit) {
    core::Log::warning("[GUI]: endArea without a matching beginArea");
    return;
  }
  popGroup();
}

void Gui::beginHorizontal() {
  GuiState& s = state();
  LayoutGroup& parent = currentGroup();
  LayoutGroup g;
  g.horizontal = true;
  // A row starts at the parent's cursor with height 0, which grows through extent as controls are
  // placed. The parent must be read before the push below, which may move the groups in memory.
  g.rect = parent.horizontal ? core::Rect(parent.cursor, parent.rect.y, available(parent), 0.0f)
                             : core::Rect(parent.rect.x, parent.cursor, parent.rect.width, 0.0f);
  g.cursor = g.rect.x;
  g.id = ++s.groupCount;
  s.groups.push_back(g);
}

void Gui::endHorizontal() {
  GuiState& s = state();
  if (s.groups.empty() || !s.groups.back().horizontal) {
    core::Log::warning("[GUI]: endHorizontal without a matching beginHorizontal");
    return;
  }
  LayoutGroup g = popGroup();
  LayoutGroup& parent = currentGroup();
  // Takes off the spacing after the last control: two 50-pixel buttons leave the cursor 108 past
  // the start, so the row is 104 wide. The parent then adds its own spacing.
  float width = std::max(0.0f, g.cursor - g.rect.x - kSpacing);
  if (parent.horizontal) advance(parent, width, g.extent);
  else advance(parent, g.extent, width);
}

void Gui::layoutLabel(std::string_view text) { layoutLabel(text, skin().label); }

void Gui::layoutLabel(std::string_view text, const GuiStyle& style) {
  LayoutGroup& g = currentGroup();
  float room = available(g);
  float width = room;
  float height = 0.0f;
  if (g.horizontal) {
    core::Vector2 size = calcSize(text, style);
    width = std::min(size.x, room);
    // In a row, the text is measured again only when the room is too small for its natural width;
    // otherwise the unwrapped height already fits.
    height = style.wordWrap && size.x > width ? calcHeight(text, width, style) : size.y;
  } else {
    height = style.wordWrap ? calcHeight(text, width, style) : calcSize(text, style).y;
  }
  label(place(width, height), text, style);
}

bool Gui::layoutButton(std::string_view text, float maxWidth, float minHeight) {
  return layoutButton(text, maxWidth, minHeight, skin().button);
}

bool Gui::layoutButton(std::string_view text, float maxWidth, float minHeight, const GuiStyle& style) {
  LayoutGroup& g = currentGroup();
  // Without a maximum width, the largest float leaves the available room as the only limit.
  float limit = std::min(available(g), maxWidth > 0.0f ? maxWidth : std::numeric_limits<float>::max());
  core::Vector2 natural = calcSize(text, style);
  float width = g.horizontal ? std::min(natural.x, limit) : limit;
  // A caption wider than its button wraps onto more lines and the button grows taller.
  GuiStyle used = style;
  float height = natural.y;
  if (natural.x > width) {
    // The changed copy must serve both for measuring and for drawing, or the text would be drawn
    // unwrapped in a button sized for several lines.
    used.wordWrap = true;
    height = calcHeight(text, width, used);
  }
  return button(place(width, std::max(height, minHeight)), text, used);
}

// Adds exactly these pixels, with no control spacing on top.
void Gui::space(float pixels) {
  LayoutGroup& g = currentGroup();
  g.cursor += pixels;
  g.consumed += pixels;
}

void Gui::flexibleSpace() {
  LayoutGroup& g = currentGroup();
  auto it = state().flexShare.find(g.id);
  // The share is not added to consumed; otherwise this space would shrink the room measured for it
  // in the next frame.
  g.cursor += it != state().flexShare.end() ? it->second : 0.0f;
  ++g.flexCount;
}

core::Rect Gui::lastRect() { return state().lastRect; }

void Gui::beginFrame() {
  GuiState& s = state();
  color = backgroundColor = contentColor = core::Color::white();
  enabled = true;
  matrix = core::Matrix4x4::identity();
  // Numbering restarts so that the same calls get the same ids as last frame. activeId and
  // flexShare are deliberately left alone, because they carry the press and the measured shares
  // over.
  s.controlCount = 0;
  s.groupCount = 0;
  s.groups.clear();
  s.pointer = readPointer();
}

void Gui::endFrame() {
  GuiState& s = state();
  // The check runs before the groups are popped. Groups left open are still closed through
  // popGroup, so their shares are measured as well.
  bool unbalanced = std::any_of(s.groups.begin(), s.groups.end(), [](const LayoutGroup& g) { return !g.implicit; });
  if (unbalanced) core::Log::warning("[GUI]: beginArea or beginHorizontal without its end in this frame");
  while (!s.groups.empty()) popGroup();
  // A pressed control that was not drawn when the pointer came up lets go too.
  if (s.pointer.up) s.activeId = 0;
  FontAtlas::flushAll();
}

void Gui::restart() {
  // reset() leaves the skin and the drawing state untouched, so they are set back here.
  reset();
  state().skin = GuiSkin::defaultSkin();
  color = backgroundColor = contentColor = core::Color::white();
  enabled = true;
  matrix = core::Matrix4x4();
}

void Gui::reset() {
  GuiState& s = state();
  s.activeId = 0;
  // Shares are kept by opening number alone, so the next scene's groups would otherwise pick up
  // the sizes of unrelated ones.
  s.flexShare.clear();
  s.groups.clear();
  s.pointer = {};
}

}  // namespace engine::gui
