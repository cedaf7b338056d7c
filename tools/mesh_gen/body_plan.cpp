/*
 * Turns a car design's side profiles and dimensions into a row of cross-sections and, on request,
 * the half outline of one of them. The constructor rounds the top line, picks stations along the
 * length and works out a section at each. A section holds just the few numbers that vary along the
 * car; outline() expands them into points with the design's constants. Lengths run from the front
 * bumper, heights from the ground.
 */
#include "tools/mesh_gen/body_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"

namespace mesh_gen {
namespace {

using ProfilePoint = CarDesign::ProfilePoint;

constexpr float kArchLip = 0.012f;     // the arch's edge runs down from the hub to the floor over this
constexpr float kMaxSpacing = 0.3f;    // between sections on long straight stretches
// Stations closer than this merge. It must stay below kArchLip, or the two stations of an arch's
// edge would fall together.
constexpr float kSameSection = 0.004f;
constexpr float kCowl = 0.04f;         // the black strip in front of the windscreen
constexpr float kBedWall = 0.05f;
constexpr float kSillRadius = 0.05f;
constexpr float kRoofRadius = 0.07f;
constexpr float kFrontWellRoom = 0.2f;  // room for the steered front wheels
constexpr float kRearWellRoom = 0.06f;

// Expects points in ascending s. Beyond either end the end's height holds, and an empty line gives
// 0.
float interpolate(const std::vector<ProfilePoint>& line, float s) {
  if (line.empty()) return 0.0f;
  if (s <= line.front().s) return line.front().y;
  for (size_t i = 1; i < line.size(); ++i) {
    if (s > line[i].s) continue;
    float span = line[i].s - line[i - 1].s;
    float t = span > 1e-6f ? (s - line[i - 1].s) / span : 1.0f;
    return line[i - 1].y + (line[i].y - line[i - 1].y) * t;
  }
  return line.back().y;
}

// Three points of a curve through the corner at `p`, between its neighbours `a` and `b`.
std::array<Vector2, 3> fillet(Vector2 a, Vector2 p, Vector2 b, float radius) {
  float da = (a - p).magnitude(), db = (b - p).magnitude();
  // Each cut takes at most 0.45 of its leg, so two rounded corners sharing a leg use up to 0.9 of
  // it and never cross.
  float d = std::min({radius, 0.45f * da, 0.45f * db});
  // Still three points, so callers that fill fixed slots get their count; it also keeps a
  // zero-length leg out of the divisions below.
  if (d <= 1e-5f) return {p, p, p};
  Vector2 in = p + (a - p) / da * d, out = p + (b - p) / db * d;
  return {in, in * 0.25f + p * 0.5f + out * 0.25f, out};
}

std::vector<ProfilePoint> roundCorners(const std::vector<ProfilePoint>& line) {
  if (line.size() < 3) return line;
  std::vector<ProfilePoint> out{line.front()};
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const ProfilePoint& p = line[i];
    if (p.round <= 0.0f) {
      out.push_back(p);
      continue;
    }
    auto f = fillet({line[i - 1].s, line[i - 1].y}, {p.s, p.y}, {line[i + 1].s, line[i + 1].y}, p.round);
    for (Vector2 q : f) out.push_back({q.x, q.y, 0.0f});
  }
  out.push_back(line.back());
  return out;
}

// How far a quarter circle of this radius has fallen away at this distance from its end.
float quarterDrop(float fromEnd, float radius) {
  if (radius <= 0.0f || fromEnd >= radius) return 0.0f;
  // With radius 0.2 the drop is 0.2 at the very end, 0.2 - sqrt(0.04 - 0.01) = 0.027 at 0.1 from
  // it, and 0 from 0.2 on.
  float u = radius - std::max(fromEnd, 0.0f);
  return radius - std::sqrt(std::max(radius * radius - u * u, 0.0f));
}

}  // namespace

BodyPlan::BodyPlan(const CarDesign& design, Detail detail)
    : design_(design), detail_(detail), top_(roundCorners(design.top)) {
  // stationList() reads top_, so the sections can only be built once the members above are set.
  for (float s : stationList()) sections_.push_back(sectionAt(s));
}

float BodyPlan::archRadius() const { return design_.setup.wheel.radius + design_.archGap; }

float BodyPlan::topLine(float s) const { return interpolate(top_, s); }

float BodyPlan::beltLine(float s) const { return interpolate(design_.belt, s); }

float BodyPlan::endDrop(float s, float frontRadius, float rearRadius) const {
  return quarterDrop(s, frontRadius) + quarterDrop(design_.length() - s, rearRadius);
}

// The floor rises from the wheels towards the bumpers.
float BodyPlan::lip(float s) const {
  float frontStart = frontAxle() - archRadius();
  float rearStart = rearAxle() + archRadius();
  float rearRun = design_.length() - rearStart;
  if (s < frontStart && frontStart > 0.0f) return design_.frontLip * (1.0f - s / frontStart);
  if (s > rearStart && rearRun > 0.0f) return design_.rearLip * (s - rearStart) / rearRun;
  return 0.0f;
}

// A raised cosine: 1 over the hub, 0.5 at half the reach, 0 at its end. The larger bump wins
// rather than the sum, so the result never exceeds archFlare where two reaches overlap.
float BodyPlan::flare(float s) const {
  float reach = archRadius() + 0.25f;
  float bump = 0.0f;
  for (float axle : {frontAxle(), rearAxle()}) {
    float t = std::fabs(s - axle) / reach;
    if (t < 1.0f) bump = std::max(bump, 0.5f * (1.0f + std::cos(engine::core::mathf::kPi * t)));
  }
  return design_.archFlare * bump;
}

// The axle on the same side of the wheelbase's middle decides. With a track of 1.48 and a wheel
// 0.195 wide, the inner wall lies at 0.74 - 0.0975 - 0.2 = 0.4425 in front and at 0.5825 at the
// rear.
void BodyPlan::well(float s, float& yWell, float& xWell, float yFloor) const {
  const auto& setup = design_.setup;
  float mid = (frontAxle() + rearAxle()) * 0.5f;
  bool front = s < mid;
  float axle = front ? frontAxle() : rearAxle();
  const auto& track = front ? setup.axles.front.track : setup.axles.rear.track;
  xWell = track * 0.5f - setup.wheel.width * 0.5f - (front ? kFrontWellRoom : kRearWellRoom);
  float radius = archRadius(), hub = hubHeight();
  float ds = std::fabs(s - axle);
  if (ds <= radius) {
    yWell = hub + std::sqrt(std::max(radius * radius - ds * ds, 0.0f));
  } else if (ds < radius + kArchLip) {
    yWell = hub + (yFloor - hub) * (ds - radius) / kArchLip;
  } else {
    yWell = yFloor;
  }
  yWell = std::max(yWell, yFloor);
}

BodyPlan::Section BodyPlan::sectionAt(float s) const {
  const CarDesign& d = design_;
  const auto& body = d.setup.body;
  Section c;
  c.s = s;
  c.yFloor = body.groundClearance + lip(s) + endDrop(s, d.bottomRound, d.bottomRound);
  well(s, c.yWell, c.xWell, c.yFloor);
  // archFlare comes off first and flare() gives it back at the hubs, so the body reaches its tuned
  // width there and no more.
  c.halfWidth = body.width * 0.5f - d.archFlare + flare(s) - endDrop(s, d.noseRound, d.tailRound);
  c.yTop = topLine(s) - endDrop(s, d.noseTopRound, d.tailTopRound);
  bool inBed = !d.bed.empty() && s >= d.bed.from && s <= d.bed.to;
  // In the bed the belt may stay above the top, which is how outline() recognises a bed. Elsewhere
  // it is held at least a crown below the top, so the glass never gets a negative height.
  c.yBelt = inBed ? beltLine(s) : std::min(beltLine(s), c.yTop - d.crown);
  return c;
}

// Every section yields the same kPointCount points in the same order, so two outlines match point
// for point. Each of the three copies fills three consecutive enum values; reordering Point would
// break them.
BodyPlan::Outline BodyPlan::outline(const Section& c) const {
  const CarDesign& d = design_;
  Outline o;
  o[kFloorMiddle] = {0.0f, c.yFloor};
  o[kWellFoot] = {c.xWell, c.yFloor};
  o[kWellTop] = {c.xWell, c.yWell};
  Vector2 sill{c.halfWidth - d.tuck, c.yWell};
  Vector2 shoulder{c.halfWidth, c.yBelt};
  float xGlass = c.halfWidth - d.shoulder - d.ledge;
  Vector2 glassFoot{xGlass, c.yBelt};
  // Above the belt the glass leans in; in a load bed the wall drops straight to its floor.
  bool bed = c.yTop < c.yBelt;
  float crown = bed ? 0.0f : d.crown;
  float height = c.yTop - crown - c.yBelt;
  float xRoof = bed ? xGlass - kBedWall : xGlass - d.tumble * height;
  Vector2 roof{xRoof, c.yTop - crown};
  // Halfway out, a parabolic crown has fallen by a quarter of its height.
  Vector2 topHalf{xRoof * 0.5f, c.yTop - crown * 0.25f};
  auto a = fillet(o[kWellTop], sill, shoulder, kSillRadius);
  auto b = fillet(sill, shoulder, glassFoot, d.shoulder);
  auto r = fillet(glassFoot, roof, topHalf, kRoofRadius);
  std::copy(a.begin(), a.end(), o.begin() + kSillCorner);
  std::copy(b.begin(), b.end(), o.begin() + kShoulderSide);
  o[kGlassFoot] = glassFoot;
  std::copy(r.begin(), r.end(), o.begin() + kRoofEdge);
  o[kTopHalf] = topHalf;
  o[kTopMiddle] = {0.0f, c.yTop};
  return o;
}

std::vector<float> BodyPlan::stationList() const {
  const CarDesign& d = design_;
  float length = d.length();
  std::vector<float> st{0.0f, length};
  for (const ProfilePoint& p : top_) st.push_back(p.s);
  for (const ProfilePoint& p : d.belt) st.push_back(p.s);
  for (const CarDesign::Span& span : {d.windscreen, d.rearWindow, d.sideGlass, d.bPillar, d.bed}) {
    if (span.empty()) continue;
    st.push_back(span.from);
    st.push_back(span.to);
  }
  if (!d.windscreen.empty()) st.push_back(d.windscreen.from - kCowl);
  const bool far = detail_ == Detail::Far;
  const int archSteps = far ? 4 : 8;
  const float maxSpacing = far ? 2.0f * kMaxSpacing : kMaxSpacing;
  float radius = archRadius();
  for (float axle : {frontAxle(), rearAxle()}) {
    for (int k = 0; k <= archSteps; ++k) {
      // Equal angles rather than equal distances: the stations crowd together near the arch's
      // ends, where it is steepest.
      st.push_back(axle + radius * std::cos(engine::core::mathf::kPi * static_cast<float>(k) / static_cast<float>(archSteps)));
    }
    st.push_back(axle - radius - kArchLip);
    st.push_back(axle + radius + kArchLip);
  }
  const std::vector<float> shares = far ? std::vector<float>{0.13f, 0.55f} : std::vector<float>{0.03f, 0.13f, 0.3f, 0.55f, 0.8f};
  // Shares of the rounding radius, closer together near the bumper where the curve is steepest. A
  // zero radius only repeats the end station, and the repeats drop out below.
  for (float share : shares) {
    for (float r : {d.noseRound, d.noseTopRound}) st.push_back(r * share);
    for (float r : {d.tailRound, d.tailTopRound}) st.push_back(length - r * share);
  }
  std::sort(st.begin(), st.end());
  std::vector<float> out;
  for (float s : st) {
    if (s < 0.0f || s > length) continue;
    if (!out.empty() && s - out.back() < kSameSection) continue;
    if (!out.empty() && s - out.back() > maxSpacing) {
      // A gap of 0.7 at a spacing of 0.3 gives n = 3: two extra stations, 0.233 apart.
      int n = static_cast<int>(std::ceil((s - out.back()) / maxSpacing));
      float from = out.back();
      for (int k = 1; k < n; ++k) out.push_back(from + (s - from) * k / n);
    }
    out.push_back(s);
  }
  if (length - out.back() > 1e-6f) out.back() = length;  // the tail section stands at the very end
  return out;
}

}  // namespace mesh_gen
