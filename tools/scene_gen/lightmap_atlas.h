#pragma once
// Packs rectangles of texels into one picture, row by row (the tallest first), with a gutter of
// `gutter` texels around each, so that filtering never reads a neighbour's texels.
#include <optional>
#include <vector>

namespace scene_gen {

struct TexelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool overlaps(const TexelRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

class LightmapAtlas {
 public:
  // Where each size goes (in the order given), or nothing when they do not all fit.
  static std::optional<std::vector<TexelRect>> pack(const std::vector<TexelRect>& sizes, int width, int height,
                                                    int gutter);
};

}  // namespace scene_gen
