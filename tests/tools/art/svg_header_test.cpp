/*
 * Checks that SvgHeader::parse takes the picture's size from the width and height of the svg start
 * tag, whatever the attribute order, quotes or line breaks, and throws std::invalid_argument when
 * it can't get a whole, positive pixel size.
 */
#include "tools/art/svg_header.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tools::art {
namespace {

TEST(SvgHeaderTest, ReadsWholePixelSizesFromTheRootElement) {
  struct Case {
    std::string svg;
    int width, height;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)", 64, 32},
      {R"(<svg width="150px" height='64px'/>)", 150, 64},
      {"<?xml version=\"1.0\"?>\n<svg\n  viewBox=\"0 0 9 9\"\n  height=\"90\"\n  width=\"120\">", 120, 90},
      // stroke-width on the root is not the width.
      {R"(<svg stroke-width="3" width="10" height="12">)", 10, 12},
      // An element whose name only starts with "svg" is not the root.
      {R"(<svgx width="1" height="1"/><svg width="7" height="8">)", 7, 8},
  };
  for (const Case& c : cases) {
    SvgHeader h = SvgHeader::parse(c.svg);
    EXPECT_EQ(h.width, c.width) << c.svg;
    EXPECT_EQ(h.height, c.height) << c.svg;
  }
}

TEST(SvgHeaderTest, RejectsMissingOrNonPixelSizes) {
  // Besides missing and non-pixel sizes, the list covers a zero side, a fraction, a document
  // without an svg element and, last, a start tag that is never closed by >.
  const char* bad[] = {
      R"(<svg width="64"></svg>)",
      R"(<svg width="50%" height="10">)",
      R"(<svg width="10.5" height="10">)",
      R"(<svg width="0" height="10">)",
      R"(<svg width="2cm" height="10">)",
      R"(<rect width="10" height="10"/>)",
      R"(<svg width="10" height="10")",
  };
  for (const char* svg : bad) EXPECT_THROW(SvgHeader::parse(svg), std::invalid_argument) << svg;
}

}  // namespace
}  // namespace tools::art
