#pragma once
// A colour with straight (not premultiplied) alpha, channels 0..1, as the texture painters use it.
#include <string_view>

namespace tools::art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;

  // "#rrggbb" or "#rrggbbaa"; anything else throws std::invalid_argument.
  static Rgba fromHex(std::string_view hex);

  // Linear blend towards `other` by t (0 keeps this colour, 1 gives `other`).
  Rgba mix(const Rgba& other, float t) const;
  // Multiplies the colour channels, keeps alpha.
  Rgba scaled(float k) const;
  Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace tools::art
