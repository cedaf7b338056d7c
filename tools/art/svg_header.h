#pragma once
// The pixel size an SVG source declares on its root element: the size of its low-resolution
// picture.
#include <string_view>

namespace tools::art {

struct SvgHeader {
  int width = 0;
  int height = 0;

  // Reads width and height ("64" or "64px", whole pixels) from the root <svg> element.
  // Throws std::invalid_argument when the root is missing or a size is absent, fractional,
  // in other units or not positive.
  static SvgHeader parse(std::string_view svgText);
};

}  // namespace tools::art
