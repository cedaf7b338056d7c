/*
 * Measures on the ground plane, so height plays no part, and compares the midpoints of car and box
 * along the box's length.
 */
#include "game/mission/zone_fit.h"

#include <cmath>

namespace game::mission {

using engine::core::Vector3;

namespace {

Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

ZoneFit ZoneFit::of(const Vector3& markFront, const Vector3& markRear, const Vector3& carFront, const Vector3& carRear,
                    float precision) {
  const float dFront = Vector3::distance(flat(carFront), flat(markFront));
  const float dRear = Vector3::distance(flat(carRear), flat(markRear));
  if (dFront < precision && dRear < precision) return {};
  Vector3 along = flat(markFront - markRear);
  // Marks in the same place give no direction to measure along.
  if (along.sqrMagnitude() < 1e-6f) return {End::Front, dFront};
  along = along.normalized();
  const Vector3 shift = flat((carFront + carRear) * 0.5f - (markFront + markRear) * 0.5f);
  const float ahead = Vector3::dot(shift, along);
  // With marks at z 4 and 0, the car's points at 4.5 and 0.5 and precision 0.3, the midpoints lie
  // 0.5 apart: front out by 0.5.
  if (std::fabs(ahead) >= precision) return {ahead > 0.0f ? End::Front : End::Rear, std::fabs(ahead)};
  return dFront >= dRear ? ZoneFit{End::Front, dFront} : ZoneFit{End::Rear, dRear};
}

}  // namespace game::mission
