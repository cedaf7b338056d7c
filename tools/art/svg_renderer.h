#pragma once
// Renders an SVG file to a PNG of an exact pixel size with rsvg-convert.
#include <filesystem>
#include <string>
#include <utility>

namespace tools::art {

class SvgRenderer {
 public:
  explicit SvgRenderer(std::string rsvgConvert) : program_(std::move(rsvgConvert)) {}

  // Stretches the drawing to width x height; the PNG appears complete or not at all.
  // Throws std::runtime_error when rsvg-convert cannot be run or fails.
  void render(const std::filesystem::path& svg, const std::filesystem::path& png, int width,
              int height) const;

 private:
  std::string program_;
};

}  // namespace tools::art
