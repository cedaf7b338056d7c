/*
 * Skins a lengthwise row of body cross-sections: loft joins each neighbouring pair with a strip of
 * quads, and faces closes the two ends with triangle fans. An outline describes the right half
 * only and is mirrored for the left. For each strip segment finishOf chooses the surface, pointAt
 * gathers position, paint coordinates and shade, and the skin turns these into a mesh corner.
 * Sections must run from front to rear, as the winding relies on it.
 */
#include "tools/mesh_gen/body_mesher.h"

#include <algorithm>
#include <vector>

#include "engine/core/mathf.h"

namespace mesh_gen {
namespace {

using P = BodyPlan::Point;

constexpr Color kUnderside{0.05f, 0.05f, 0.055f};
constexpr Color kSeal{0.045f, 0.045f, 0.05f};
constexpr Color kPillar{0.06f, 0.06f, 0.07f};
constexpr Color kLining{0.11f, 0.11f, 0.11f};
constexpr Color kBumper{0.09f, 0.09f, 0.1f};
constexpr float kCowl = 0.04f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

BodyMesher::BodyMesher(const BodyPlan& plan, const BodySkin& skin) : plan_(plan), skin_(skin) {
  // The highest point of the whole car, so that sideOf measures every section from the same roof.
  for (const auto& c : plan.sections()) roof_ = std::max(roof_, c.yTop);
}

Color BodyMesher::groundShade(float y, float floor) {
  // Light falls to 0.62 at the floor and is full from 0.4 above it.
  float t = engine::core::mathf::smoothStep(0.0f, 1.0f, clamp01((y - floor) / 0.4f));
  float g = 0.62f + 0.38f * t;
  return {g, g, g, 1.0f};
}

float BodyMesher::sideOf(float y, const BodyPlan::Section& c) const {
  // Gives 0 at the roof, 0.3 at the belt and 1 at the floor. With those at 1.4, 0.9 and 0.2, a
  // height of 1.15 gives 0.15 and 0.55 gives 0.65. The 1e-3 limits avoid a division by zero where
  // belt and roof, or belt and floor, coincide.
  if (y >= c.yBelt) return roof_ - c.yBelt > 1e-3f ? 0.3f * clamp01((roof_ - y) / (roof_ - c.yBelt)) : 0.3f;
  return 0.3f + 0.7f * clamp01((c.yBelt - y) / std::max(c.yBelt - c.yFloor, 1e-3f));
}

// segment is the index of the outline point where the segment starts, and s the middle of the
// strip. Within a case the first match wins, so at the glass foot a bed goes before a pillar and a
// pillar before glass.
BodyMesher::Finish BodyMesher::finishOf(float s, int segment) const {
  const CarDesign& d = plan_.design();
  bool bed = d.bed.contains(s);
  bool sideGlass = d.sideGlass.contains(s);
  float arch = plan_.archRadius();
  switch (segment) {
    case P::kFloorMiddle:
    case P::kWellFoot:
    case P::kWellTop:
      return {Surface::Trim, kUnderside};
    case P::kSillCorner:
    case P::kSillCornerMid: {
      // s grows towards the rear, so this holds ahead of the front wheel arch and behind the rear
      // one.
      bool bumper = s < plan_.frontAxle() - arch || s > plan_.rearAxle() + arch;
      return d.blackBumpers && bumper ? Finish{Surface::Trim, kBumper} : Finish{};
    }
    case P::kShoulderTop:
      return sideGlass ? Finish{Surface::Trim, kSeal} : Finish{};
    case P::kGlassFoot:
      if (bed) return {Surface::Trim, kLining};
      if (d.bPillar.contains(s)) return {Surface::Trim, kPillar};
      return sideGlass ? Finish{Surface::Glass} : Finish{};
    case P::kRoofEdge:
    case P::kRoofEdgeMid:
      return bed ? Finish{Surface::Trim, kLining} : Finish{};
    case P::kRoofTop:
    case P::kTopHalf:
      if (bed) return {Surface::Trim, kLining};
      if (d.windscreen.contains(s) || d.rearWindow.contains(s)) return {Surface::Glass};
      if (!d.windscreen.empty() && s > d.windscreen.from - kCowl && s < d.windscreen.from) return {Surface::Trim, kSeal};
      return {};
    default:
      return {};
  }
}

SurfacePoint BodyMesher::pointAt(const BodyPlan::Section& c, const BodyPlan::Outline& o, int index, int side,
                                 Surface surface) const {
  const CarDesign& d = plan_.design();
  Vector2 q = o[static_cast<size_t>(index)];
  SurfacePoint p;
  p.position = {q.x * static_cast<float>(side), q.y, d.zAt(c.s)};
  p.along = c.s / d.length();
  p.side = sideOf(q.y, c);
  p.shade = groundShade(q.y, c.yFloor);
  if (surface == Surface::Glass) {
    bool onTop = index >= P::kRoofTop;
    float span = std::max(d.sideGlass.to - d.sideGlass.from, 1e-3f);
    // Side glass runs from 0 to 1 along the window, with y = 1 at its foot and 0 above; top glass
    // gets the centre at every corner.
    p.local = onTop ? Vector2{0.5f, 0.5f} : Vector2{clamp01((c.s - d.sideGlass.from) / span), index <= P::kGlassFoot ? 1.0f : 0.0f};
  }
  return p;
}

void BodyMesher::strip(MeshSoup& soup, const BodyPlan::Section& front, const BodyPlan::Section& rear) const {
  BodyPlan::Outline of = plan_.outline(front), orr = plan_.outline(rear);
  float mid = (front.s + rear.s) * 0.5f;
  for (int j = 0; j + 1 < P::kPointCount; ++j) {
    // One finish is chosen per strip segment, so a window or pillar can begin and end only at a
    // section.
    Finish f = finishOf(mid, j);
    int sub = skin_.submesh(f.surface);
    auto at = [&](const BodyPlan::Section& c, const BodyPlan::Outline& o, int index, int side) {
      SurfacePoint p = pointAt(c, o, index, side, f.surface);
      if (f.surface == Surface::Trim) p.shade = f.trim;
      return skin_.corner(f.surface, LampKind::Head, p);
    };
    // Seen from outside the right side the front is on the right; mirrored on the left.
    soup.quad(sub, at(rear, orr, j, 1), at(rear, orr, j + 1, 1), at(front, of, j + 1, 1), at(front, of, j, 1));
    soup.quad(sub, at(front, of, j, -1), at(front, of, j + 1, -1), at(rear, orr, j + 1, -1), at(rear, orr, j, -1));
  }
}

void BodyMesher::loft(MeshSoup& soup) const {
  const auto& sections = plan_.sections();
  for (size_t i = 0; i + 1 < sections.size(); ++i) strip(soup, sections[i], sections[i + 1]);
}

void BodyMesher::face(MeshSoup& soup, bool rear) const {
  const auto& sections = plan_.sections();
  const BodyPlan::Section& c = rear ? sections.back() : sections.front();
  BodyPlan::Outline o = plan_.outline(c);
  // Around the face: up the right half, then down the left one.
  std::vector<Vector2> ring(o.begin(), o.end());
  // The two middle points lie on the centre line and are skipped, since mirroring them would give
  // duplicates and empty triangles.
  for (int i = P::kTopMiddle - 1; i > P::kFloorMiddle; --i) ring.push_back({-o[static_cast<size_t>(i)].x, o[static_cast<size_t>(i)].y});
  Surface surface = rear ? Surface::RearFace : Surface::FrontFace;
  int sub = skin_.submesh(surface);
  float height = std::max(c.yTop - c.yFloor, 1e-3f), half = std::max(c.halfWidth, 1e-3f);
  auto at = [&](Vector2 q) {
    SurfacePoint p;
    p.position = {q.x, q.y, plan_.design().zAt(c.s)};
    p.along = rear ? 1.0f : 0.0f;
    p.side = sideOf(q.y, c);
    // Mirrored between the faces so that x runs from left to right for someone looking at either
    // one from outside: the car's right edge gets 0 at the front and 1 at the rear.
    p.local = {0.5f - 0.5f * q.x / half * (rear ? -1.0f : 1.0f), (c.yTop - q.y) / height};
    p.shade = groundShade(q.y, c.yFloor);
    return skin_.corner(surface, LampKind::Head, p);
  };
  // The fan covers the face correctly only if a straight line from here to each ring point stays
  // inside the outline.
  MeshSoup::Corner middle = at({0.0f, (c.yFloor + c.yBelt) * 0.5f});
  for (size_t k = 0; k < ring.size(); ++k) {
    MeshSoup::Corner a = at(ring[k]), b = at(ring[(k + 1) % ring.size()]);
    // Seen from outside, the ring runs the other way round at the rear, so the winding is swapped.
    if (rear) {
      soup.triangle(sub, middle, b, a);
    } else {
      soup.triangle(sub, middle, a, b);
    }
  }
}

void BodyMesher::faces(MeshSoup& soup) const {
  face(soup, false);
  face(soup, true);
}

}  // namespace mesh_gen
