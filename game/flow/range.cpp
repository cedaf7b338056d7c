/*
 * Converts between values of a span and ratios, testing the ends first, so that input outside
 * gives the exact end result and a span of zero size returns before the division by its size.
 */
#include "game/flow/range.h"

namespace game::flow {

float Range::GetRangeValue(float ratio) const {
  if (ratio <= 0.0f) return Min;
  if (ratio >= 1.0f) return Max;
  return Min + (Max - Min) * ratio;
}

float Range::Convert01(float value) const {
  if (value <= Min) return 0.0f;
  if (value >= Max) return 1.0f;
  return (value - Min) / (Max - Min);
}

float Range::ConvertMinus1(float value) const {
  if (value <= Min) return -1.0f;
  if (value >= Max) return 1.0f;
  return (value - Center()) / SizeHalf();
}

float Range::ConvertSymMinus1(float value) const {
  if (value <= Min) return -1.0f;
  if (value >= Max) return 1.0f;
  return 2.0f * value / (Max - Min);
}

}  // namespace game::flow
