/*
 * Turns a finished body plan into the points the meshes and prefabs are hung on. The constructor
 * fixes the hubs, the two end planes and the lamps once; the cameras and face measures are worked
 * out from the plan's sections at each call. The plan is kept by reference, so it must outlive the
 * layout.
 */
#include "tools/mesh_gen/car_layout.h"

#include <algorithm>

namespace mesh_gen {
namespace {

constexpr float kCamTargetHeight = 1.0f;
constexpr float kBonnetCameraRise = 0.3f;
constexpr float kTailCameraRise = 0.2f;

}  // namespace

CarLayout::CarLayout(const BodyPlan& plan) : plan_(plan) {
  const CarDesign& d = plan.design();
  const auto& setup = d.setup;
  // The origin is midway between the axles: a 2.6 m wheelbase puts the front hubs at z 1.3 and the
  // rear ones at -1.3, with all four at the height of the wheel radius.
  float half = setup.wheelbase * 0.5f, r = setup.wheel.radius;
  // Exactly where the vehicle builder puts the wheels' objects.
  hubs_[kFrontLeft] = {-setup.axles.front.track * 0.5f, r, half};
  hubs_[kFrontRight] = {setup.axles.front.track * 0.5f, r, half};
  hubs_[kRearLeft] = {-setup.axles.rear.track * 0.5f, r, -half};
  hubs_[kRearRight] = {setup.axles.rear.track * 0.5f, r, -half};
  frontZ_ = d.zAt(0.0f);
  rearZ_ = d.zAt(d.length());
  // Must follow the two lines above, as the lamps take their z from frontZ_ and rearZ_, which are
  // 0 until then.
  placeLamps();
}

std::vector<CarLayout::LampRect> CarLayout::lamps(LampKind kind, bool rear) const {
  std::vector<LampRect> out;
  for (const LampRect& l : lamps_) {
    if (l.kind == kind && l.rear == rear) out.push_back(l);
  }
  return out;
}

Vector3 CarLayout::camTarget() const { return {0.0f, kCamTargetHeight, 0.0f}; }

Vector3 CarLayout::bonnetCamera() const {
  const CarDesign& d = plan_.design();
  // Without a windscreen the camera stands above the front axle instead of at the foot of the
  // glass.
  float s = d.windscreen.empty() ? d.frontAxle() : d.windscreen.from;
  return {0.0f, plan_.sectionAt(s).yBelt + kBonnetCameraRise, d.zAt(s)};
}

Vector3 CarLayout::tailCamera() const {
  const CarDesign& d = plan_.design();
  float s = d.length() - 0.25f;
  return {0.0f, plan_.sectionAt(s).yTop + kTailCameraRise, d.zAt(s)};
}

float CarLayout::faceHalfWidth(bool rear, float y) const {
  const auto& sections = plan_.sections();
  BodyPlan::Outline o = plan_.outline(rear ? sections.back() : sections.front());
  float widest = 0.0f;
  for (size_t i = 0; i + 1 < o.size(); ++i) {
    Vector2 a = o[i], b = o[i + 1];
    // Skips outline edges wholly above or below y. A level edge exactly at y passes, and t = 1
    // then takes its end point, which avoids dividing by zero. If no edge reaches y the width
    // stays 0.
    if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) continue;
    float t = b.y != a.y ? (y - a.y) / (b.y - a.y) : 1.0f;
    widest = std::max(widest, a.x + (b.x - a.x) * t);
  }
  return widest;
}

float CarLayout::faceTop(bool rear) const {
  const auto& sections = plan_.sections();
  return (rear ? sections.back() : sections.front()).yTop;
}

float CarLayout::faceBottom(bool rear) const {
  const auto& sections = plan_.sections();
  return (rear ? sections.back() : sections.front()).yFloor;
}

void CarLayout::placeLamps() {
  const CarDesign& d = plan_.design();
  placeLamp(LampKind::Head, false, d.headlamp);
  placeLamp(LampKind::Indicator, false, d.frontIndicator);
  placeLamp(LampKind::Brake, true, d.taillamp);
  placeLamp(LampKind::Reverse, true, d.reverseLamp);
  placeLamp(LampKind::Indicator, true, d.rearIndicator);
}

// `below` counts from the face's shoulder, `inset` from its outer edge at the lamp's height.
void CarLayout::placeLamp(LampKind kind, bool rear, const CarDesign::Lamp& lamp) {
  if (lamp.width <= 0.0f || lamp.height <= 0.0f) return;
  const auto& sections = plan_.sections();
  const BodyPlan::Section& end = rear ? sections.back() : sections.front();
  float y = end.yBelt - lamp.below - lamp.height * 0.5f;
  // The narrower of the widths at the lamp's top and bottom, so that neither corner sticks out
  // where the face tapers.
  float edge = std::min(faceHalfWidth(rear, y + lamp.height * 0.5f), faceHalfWidth(rear, y - lamp.height * 0.5f));
  // With an edge at 0.8, inset 0.05 and width 0.3 the centre lies at 0.6. The lower limit of half
  // a width stops a lamp from crossing the middle into its mirror image.
  float x = std::max(edge - lamp.inset - lamp.width * 0.5f, lamp.width * 0.5f);
  float z = rear ? rearZ_ : frontZ_;
  for (int side : {-1, 1}) lamps_.push_back({kind, rear, side, {x * side, y, z}, lamp.width, lamp.height});
}

}  // namespace mesh_gen
