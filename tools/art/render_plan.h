#pragma once
// Which pictures one SVG source becomes: resource names and pixel sizes for every resolution
// class and language. "Interface/x.svg" gives x_LD and x_HD, "UI/.../x.svg" x_LD, x_MD and
// x_HD, "Textures/x.svg" a single x; a language suffix follows the class ("x_MD_DE").
#include <string>
#include <vector>

namespace tools::art {

enum class SizeClass { Single, LD, MD, HD };

struct RenderTarget {
  std::string resource;  // "Interface/hud_lives_HD", without extension
  int width = 0;
  int height = 0;
  std::string language;  // "" or "EN", "DE", ...
  bool operator==(const RenderTarget&) const = default;
};

class RenderPlan {
 public:
  // HD pictures are 2.15 times the low-resolution size, MD pictures 1.6 times.
  static constexpr int kHdPercent = 215;
  static constexpr int kMdPercent = 160;

  // side * percent / 100, rounded to the nearest whole pixel, halves to the even neighbour.
  static int scaledSide(int side, int percent);
  static int percentOf(SizeClass sizeClass);
  static const char* suffixOf(SizeClass sizeClass);

  // By the source's top folder; throws std::invalid_argument for any other folder.
  static std::vector<SizeClass> classesFor(const std::string& relativeSource);
  // "Interface/hud_lives.svg" -> "Interface/hud_lives"; throws unless it ends in ".svg".
  static std::string stemOf(const std::string& relativeSource);

  // Every picture of the source at its low-resolution size; `languages` empty for pictures
  // without text variants.
  static std::vector<RenderTarget> targets(const std::string& relativeSource, int width,
                                           int height, const std::vector<std::string>& languages);
};

}  // namespace tools::art
