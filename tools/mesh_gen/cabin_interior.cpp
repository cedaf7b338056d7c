/*
 * Works out one box-shaped cabin from the plan and fills it with plain blocks in the trim
 * material. The constructor settles the box's length, width, floor and rim once; add() then places
 * the tub, the dashboard and the seat rows in it, all through block(). The roof above the
 * dashboard and seats limits their height, so low cars get lower ones.
 */
#include "tools/mesh_gen/cabin_interior.h"

#include <algorithm>

#include "tools/mesh_gen/soup_shapes.h"

namespace mesh_gen {
namespace {

constexpr Color kTub{0.12f, 0.12f, 0.125f};
constexpr Color kDash{0.07f, 0.07f, 0.075f};
constexpr Color kSeat{0.2f, 0.2f, 0.22f};
constexpr Color kHeadrest{0.16f, 0.16f, 0.18f};

constexpr float kWallGap = 0.04f;     // between the tub and the glass
constexpr float kFrontSeatBack = 0.95f;  // behind the windscreen's foot
constexpr float kRowPitch = 0.8f;

}  // namespace

CabinInterior::CabinInterior(const BodyPlan& plan, const BodySkin& skin) : plan_(plan), skin_(skin) {
  const CarDesign& d = plan.design();
  from_ = d.windscreen.from - 0.05f;
  if (d.rearDoorWindows) {
    to_ = d.length() - 0.06f;
  } else if (!d.bed.empty()) {
    to_ = d.bed.from - 0.1f;
  } else {
    to_ = std::min(d.sideGlass.to + 0.15f, d.length() - 0.3f);
  }
  // Starts wider than any car; the loop narrows it to the tightest section and the lowest belt,
  // since one straight box has to fit along the whole cabin.
  halfWidth_ = 10.0f;
  float belt = 10.0f;
  for (const auto& c : plan.sections()) {
    if (c.s < from_ || c.s > to_) continue;
    halfWidth_ = std::min(halfWidth_, c.halfWidth - d.shoulder - d.ledge - kWallGap);
    belt = std::min(belt, c.yBelt);
  }
  // The floor must clear the tops of the wheel arches, even if that leaves the tub shallower than
  // 0.3.
  float wells = plan.hubHeight() + plan.archRadius() + 0.03f;
  floor_ = std::max(belt - 0.3f, wells);
  rim_ = belt + 0.02f;
}

void CabinInterior::add(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  if (d.windscreen.empty() || to_ <= from_ || halfWidth_ <= 0.1f) return;
  tub(soup);
  dashboard(soup);
  float front = d.windscreen.from + kFrontSeatBack;
  for (int row = 0; row < d.seatRows; ++row) {
    // With the windscreen's foot at 0.93, rows stand at 1.88 and 2.68. A row is left out when the
    // 0.1 its back takes up behind it would not fit in the tub.
    float s = front + kRowPitch * static_cast<float>(row);
    if (s + 0.1f < to_) seatRow(soup, s, row > 0);
  }
}

void CabinInterior::block(MeshSoup& soup, const Vector3& a, const Vector3& b, Color shade, bool inward) const {
  SoupShapes::box(soup, skin_.submesh(Surface::Trim), a, b,
                  [&](const Vector3& at, Vector2 local) {
                    return skin_.corner(Surface::Trim, LampKind::Head, {at, 0.0f, 0.0f, local, shade});
                  },
                  inward);
}

// Seen from inside: its floor and walls face the cabin.
void CabinInterior::tub(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  block(soup, {-halfWidth_, floor_, d.zAt(to_)}, {halfWidth_, rim_, d.zAt(from_)}, kTub, true);
}

void CabinInterior::dashboard(MeshSoup& soup) const {
  const CarDesign& d = plan_.design();
  float s = d.windscreen.from;
  float top = std::min(plan_.sectionAt(s + 0.3f).yTop - 0.1f, rim_ + 0.08f);
  // Set in by 0.01 so that its sides and front don't share a plane with the tub's walls.
  block(soup, {-halfWidth_ + 0.01f, floor_, d.zAt(s + 0.32f)}, {halfWidth_ - 0.01f, top, d.zAt(from_ + 0.01f)}, kDash);
}

void CabinInterior::seatRow(MeshSoup& soup, float s, bool bench) const {
  BodyPlan::Section c = plan_.sectionAt(s);
  float roof = c.yTop - plan_.design().crown - 0.06f;
  if (bench) {
    seat(soup, 0.0f, halfWidth_ - 0.06f, s, roof);
    return;
  }
  // At a cabin half width of 0.7 a seat gets the full 0.24; at 0.5 it shrinks to 0.21, keeping
  // 0.04 clear of the wall and of the middle.
  float half = std::min(0.24f, halfWidth_ * 0.5f - 0.04f);
  for (float side : {-1.0f, 1.0f}) seat(soup, side * halfWidth_ * 0.5f, half, s, roof);
}

// A cushion, a back rising above the belt and a headrest; `s` is where the back stands.
void CabinInterior::seat(MeshSoup& soup, float x, float half, float s, float roof) const {
  const CarDesign& d = plan_.design();
  float z = d.zAt(s);
  float cushion = floor_ + 0.16f;
  // Leaves 0.16 under the roof, just what the headrest adds above the back.
  float back = std::min(rim_ + 0.3f, roof - 0.16f);
  block(soup, {x - half, floor_, z}, {x + half, cushion, z + 0.48f}, kSeat);
  block(soup, {x - half, floor_, z - 0.1f}, {x + half, back, z}, kSeat);
  float head = std::min(back + 0.16f, roof);
  if (head > back + 0.06f) block(soup, {x - half * 0.5f, back + 0.02f, z - 0.09f}, {x + half * 0.5f, head, z - 0.01f}, kHeadrest);
}

}  // namespace mesh_gen
