#pragma once
// A closed span of floats with conversions between values and ratios; the privacy dialog maps its
// scroll position onto the thumb's travel with it.
namespace game::flow {

struct Range {
  float Min = 0.0f;
  float Max = 0.0f;

  // Min at ratio 0 or below, Max at 1 or above, linear between.
  float GetRangeValue(float ratio) const;
  // 0 at Min or below, 1 at Max or above, linear between.
  float Convert01(float value) const;
  // -1 at Min or below, 1 at Max or above, linear about the centre between.
  float ConvertMinus1(float value) const;
  // -1 at Min or below, 1 at Max or above, otherwise 2 * value / Size.
  float ConvertSymMinus1(float value) const;
  bool InsideIncl(float value) const { return Min <= value && value <= Max; }
  bool InsideExcl(float value) const { return Min < value && value < Max; }
  float Size() const { return Max - Min; }
  float SizeHalf() const { return (Max - Min) / 2.0f; }
  float Center() const { return Min + SizeHalf(); }
};

}  // namespace game::flow
