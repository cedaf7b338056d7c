#pragma once
// How a car stands in a parking box it does not yet match: which end is out and by how much.
// Along the box, a car too far in has its front out and one not far enough its rear; a car
// straight along the box but off to a side has out the end that is further from its mark.
#include "engine/core/vector3.h"

namespace game::mission {

struct ZoneFit {
  enum class End { None, Front, Rear };
  End end = End::None;
  float by = 0.0f;  // metres

  // From the box's front and rear marks and the car's front and rear points; within `precision`
  // of both marks nothing is out.
  static ZoneFit of(const engine::core::Vector3& markFront, const engine::core::Vector3& markRear,
                    const engine::core::Vector3& carFront, const engine::core::Vector3& carRear, float precision);
};

}  // namespace game::mission
