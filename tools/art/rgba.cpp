/*
 * Converts hex colour text into float channels and blends or scales the result. Parsing is strict
 * and throws on a wrong length or digit, while the arithmetic does no clamping, so results can
 * leave 0..1.
 */
#include "tools/art/rgba.h"

#include <stdexcept>
#include <string>

namespace tools::art {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float channel(std::string_view hex, size_t at) {
  int hi = hexDigit(hex[at]);
  int lo = hexDigit(hex[at + 1]);
  if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour '" + std::string(hex) + "'");
  return float(hi * 16 + lo) / 255.0f;
}

}  // namespace

Rgba Rgba::fromHex(std::string_view hex) {
  // The length is tested before the first character is read, so empty text is rejected without
  // indexing it.
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
    throw std::invalid_argument("bad colour '" + std::string(hex) + "'");
  }
  // "#ff8000" gives 1, 128/255 (about 0.502) and 0, opaque unless a fourth pair follows.
  Rgba c{channel(hex, 1), channel(hex, 3), channel(hex, 5), 1.0f};
  if (hex.size() == 9) c.a = channel(hex, 7);
  return c;
}

Rgba Rgba::mix(const Rgba& o, float t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgba Rgba::scaled(float k) const { return {r * k, g * k, b * k, a}; }

}  // namespace tools::art
