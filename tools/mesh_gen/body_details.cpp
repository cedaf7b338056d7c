/*
 * Lays small quads and boxes onto a car body, placing them from the layout and the design's
 * dimensions and taking the look of every corner from the skin. add runs the parts in turn, and
 * parts that the design lacks drop out by themselves. Trim on the faces goes through trimQuad,
 * which fits its width to the body; litLamps stands apart and returns its own soup. Front parts
 * are lifted towards larger z and rear parts towards smaller z.
 */
#include "tools/mesh_gen/body_details.h"

#include <algorithm>
#include <cmath>

#include "tools/mesh_gen/body_mesher.h"
#include "tools/mesh_gen/soup_shapes.h"

namespace mesh_gen {
namespace {

// How far each layer stands off the face it lies on, so that none of them fights another.
constexpr float kTrimLift = 0.003f;
constexpr float kLampLift = 0.004f;
constexpr float kPlateLift = 0.005f;
// Larger than the lamp lift, so a lit cover stands 0.004 in front of the lamp it covers.
constexpr float kLitLift = 0.008f;

constexpr Color kGrille{0.07f, 0.07f, 0.075f};
constexpr Color kIntake{0.04f, 0.04f, 0.045f};
constexpr Color kBumperStrip{0.1f, 0.1f, 0.11f};
constexpr Color kPlate{0.88f, 0.88f, 0.84f};
constexpr Color kBarBase{0.06f, 0.06f, 0.06f};
constexpr Color kBlueLens{0.25f, 0.45f, 1.0f};

constexpr float kPlateWidth = 0.46f;
constexpr float kPlateHeight = 0.11f;

}  // namespace

BodyDetails::BodyDetails(const BodyPlan& plan, const CarLayout& layout, const BodySkin& skin)
    : plan_(plan), layout_(layout), skin_(skin) {}

void BodyDetails::add(MeshSoup& soup) const {
  if (skin_.modelsLamps()) {
    lamps(soup);
    frontTrim(soup);
    rearTrim(soup);
  }
  rearDoorWindows(soup);
  mirrors(soup);
  lightBar(soup);
}

void BodyDetails::lamps(MeshSoup& soup) const {
  int sub = skin_.submesh(Surface::Lamp);
  for (const CarLayout::LampRect& l : layout_.lamps()) {
    float z = l.rear ? layout_.rearZ() - kLampLift : layout_.frontZ() + kLampLift;
    SoupShapes::faceQuad(soup, sub, l.center.x, l.center.y, z, l.width, l.height, l.rear,
                         [&](const Vector3& at, Vector2 local) {
                           return skin_.corner(Surface::Lamp, l.kind, {at, 0.0f, 0.0f, local});
                         });
  }
}

MeshSoup BodyDetails::litLamps(LampKind kind, std::optional<int> side) const {
  MeshSoup soup(1);
  for (const CarLayout::LampRect& l : layout_.lamps()) {
    // Without a side, every lamp of the kind matches; if none does, the soup comes back with no
    // quads.
    if (l.kind != kind || (side && l.side != *side)) continue;
    float z = l.rear ? layout_.rearZ() - kLitLift : layout_.frontZ() + kLitLift;
    SoupShapes::faceQuad(soup, 0, l.center.x, l.center.y, z, l.width, l.height, l.rear,
                         [&](const Vector3& at, Vector2 local) {
                           return skin_.corner(Surface::Lamp, l.kind, {at, 0.0f, 0.0f, local});
                         });
  }
  return soup;
}

// A dark rectangle across the middle of a face, no wider than the face is at its height.
void BodyDetails::trimQuad(MeshSoup& soup, bool rear, float y, float width, float height, Color shade,
                           float lift) const {
  // Takes the narrower of the lower and upper edge, since the face may taper. Callers pass 4.0 to
  // get the full width: with half widths of 0.8 and 0.75 the room is 1.5 and the strip becomes
  // 1.46, leaving 0.02 free on each side.
  float room = 2.0f * std::min(layout_.faceHalfWidth(rear, y - height * 0.5f), layout_.faceHalfWidth(rear, y + height * 0.5f));
  width = std::min(width, room - 0.04f);
  // Sizes worked out from the gaps around the lamps can come out negative; such a quad is dropped
  // here.
  if (width <= 0.0f || height <= 0.0f) return;
  float z = rear ? layout_.rearZ() - lift : layout_.frontZ() + lift;
  SoupShapes::faceQuad(soup, skin_.submesh(Surface::Trim), 0.0f, y, z, width, height, rear,
                       [&](const Vector3& at, Vector2 local) {
                         return skin_.corner(Surface::Trim, LampKind::Head, {at, 0.0f, 0.0f, local, shade});
                       });
}

void BodyDetails::plate(MeshSoup& soup, bool rear, float y) const {
  trimQuad(soup, rear, y, kPlateWidth, kPlateHeight, kPlate, kPlateLift);
}

void BodyDetails::frontTrim(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  auto heads = layout_.lamps(LampKind::Head, false);
  // All front trim is placed relative to the head lamps, so without them none is added, not even
  // the plate.
  if (heads.empty()) return;
  const CarLayout::LampRect& head = heads.front();
  // Distance from the centre line to the lamp's inner edge, whichever side the first lamp is on. A
  // lamp centred at 0.6 and 0.3 wide gives 0.45, and so a grille 0.82 wide with 0.04 free at each
  // end.
  float inner = std::fabs(head.center.x) - head.width * 0.5f;
  if (d.grille) trimQuad(soup, false, head.center.y, 2.0f * inner - 0.08f, head.height * 0.8f, kGrille, kTrimLift);
  float bottom = layout_.faceBottom(false);
  float room = head.center.y - head.height * 0.5f - bottom;
  if (d.blackBumpers) trimQuad(soup, false, bottom + room * 0.3f, 4.0f, room * 0.5f, kBumperStrip, kTrimLift);
  // Intake and plate share one lift, so their heights must not overlap: with a room of 0.4 the
  // intake spans 0.032 to 0.128 above the bottom and the plate 0.177 to 0.287.
  trimQuad(soup, false, bottom + room * 0.2f, 2.0f * layout_.faceHalfWidth(false, bottom + room * 0.2f) * 0.7f,
           std::min(room * 0.24f, 0.1f), kIntake, kPlateLift);
  plate(soup, false, bottom + room * 0.58f);
}

void BodyDetails::rearTrim(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  auto tails = layout_.lamps(LampKind::Brake, true);
  float bottom = layout_.faceBottom(true);
  // Unlike the front, the rear keeps its plate when there are no lamps, by taking them to end 0.4
  // above the bottom.
  float lampBottom = tails.empty() ? bottom + 0.4f : tails.front().center.y - tails.front().height * 0.5f;
  float room = std::max(lampBottom - bottom, 0.2f);
  if (d.blackBumpers) trimQuad(soup, true, bottom + room * 0.22f, 4.0f, room * 0.36f, kBumperStrip, kTrimLift);
  plate(soup, true, bottom + room * 0.62f);
}

void BodyDetails::rearDoorWindows(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  if (!d.rearDoorWindows) return;
  const BodyPlan::Section& end = plan_.sections().back();
  float lo = end.yBelt + 0.05f, hi = layout_.faceTop(true) - 0.12f;
  if (hi <= lo) return;
  float y = (lo + hi) * 0.5f;
  float outer = std::min(layout_.faceHalfWidth(true, lo), layout_.faceHalfWidth(true, hi)) - 0.1f;
  // Each pane starts 0.03 from the centre line, clear of the 0.02 wide door gap that lies at the
  // same depth.
  float inner = 0.03f, width = outer - inner;
  float z = layout_.rearZ() - kTrimLift;
  int sub = skin_.submesh(Surface::Glass);
  for (float side : {-1.0f, 1.0f}) {
    SoupShapes::faceQuad(soup, sub, side * (inner + width * 0.5f), y, z, width, hi - lo, true,
                         [&](const Vector3& at, Vector2 local) {
                           return skin_.corner(Surface::Glass, LampKind::Head, {at, 1.0f, 0.1f, local});
                         });
  }
  // The gap between the two doors.
  float top = layout_.faceTop(true) - 0.06f, foot = layout_.faceBottom(true) + 0.06f;
  trimQuad(soup, true, (top + foot) * 0.5f, 0.02f, top - foot, kGrille, kTrimLift);
}

void BodyDetails::mirrors(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  if (d.sideGlass.empty()) return;
  float s = d.sideGlass.from + 0.14f;
  BodyPlan::Section c = plan_.sectionAt(s);
  float z = d.zAt(s);
  // Used only for sideOf, so that mirror paint gets the same side coordinate as the body at that
  // height.
  BodyMesher mesher(plan_, skin_);
  for (float side : {-1.0f, 1.0f}) {
    float inner = c.halfWidth - d.shoulder - d.ledge - 0.02f, outer = c.halfWidth + 0.025f;
    // On the left the two ends swap as well as change sign, so a.x stays below b.x: 0.7 and 0.9
    // become -0.9 and -0.7.
    Vector3 a{side > 0 ? inner : -outer, c.yBelt + 0.04f, z - 0.05f};
    Vector3 b{side > 0 ? outer : -inner, c.yBelt + 0.15f, z + 0.05f};
    SoupShapes::box(soup, skin_.submesh(Surface::Paint), a, b, [&](const Vector3& at, Vector2 local) {
      SurfacePoint p{at, s / d.length(), mesher.sideOf(at.y, c), local};
      return skin_.corner(Surface::Paint, LampKind::Head, p);
    });
  }
}

void BodyDetails::lightBar(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  // A negative position means the car has no light bar.
  if (d.lightBarAt < 0.0f) return;
  BodyPlan::Section c = plan_.sectionAt(d.lightBarAt);
  float z = d.zAt(d.lightBarAt), top = d.setup.body.height;
  // The base sinks 0.02 into the roof so that no gap shows. The body height must exceed the roof
  // here by more than 0.04, or the middle box, which ends 0.005 below that height, would turn
  // upside down.
  float base = c.yTop - 0.02f, lens = c.yTop + 0.035f;
  auto trim = [&](const Vector3& at, Vector2 local) {
    return skin_.corner(Surface::Trim, LampKind::Head, {at, 0.0f, 0.0f, local, kBarBase});
  };
  SoupShapes::box(soup, skin_.submesh(Surface::Trim), {-0.52f, base, z - 0.13f}, {0.52f, lens, z + 0.13f}, trim);
  SoupShapes::box(soup, skin_.submesh(Surface::Trim), {-0.06f, lens, z - 0.12f}, {0.06f, top - 0.005f, z + 0.12f}, trim);
  int sub = skin_.submesh(Surface::Lamp);
  for (float side : {-1.0f, 1.0f}) {
    LampKind kind = side < 0 ? LampKind::Brake : LampKind::Head;
    Color tint = side < 0 ? Color::white() : kBlueLens;
    Vector3 a{side < 0 ? -0.5f : 0.06f, lens, z - 0.11f}, b{side < 0 ? -0.06f : 0.5f, top, z + 0.11f};
    SoupShapes::box(soup, sub, a, b, [&](const Vector3& at, Vector2 local) {
      return skin_.corner(Surface::Lamp, kind, {at, 0.0f, 0.0f, local, tint});
    });
  }
}

}  // namespace mesh_gen
