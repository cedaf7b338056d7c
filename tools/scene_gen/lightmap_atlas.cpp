/*
 * Places rectangles in rows from the tallest to the shortest, so that the first one in a row sets
 * its height. The stable sort keeps equal heights in input order, and results go back under their
 * input index.
 */
#include "tools/scene_gen/lightmap_atlas.h"

#include <algorithm>
#include <numeric>

namespace scene_gen {

std::optional<std::vector<TexelRect>> LightmapAtlas::pack(const std::vector<TexelRect>& sizes, int width, int height,
                                                          int gutter) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
  std::vector<TexelRect> placed(sizes.size());
  int x = gutter, y = gutter, rowHeight = 0;
  for (size_t i : order) {
    const TexelRect& s = sizes[i];
    if (s.width + 2 * gutter > width) return std::nullopt;
    // With a width of 20 and a gutter of 2, a second 8-wide rectangle would end at 12 + 8 + 2 = 22
    // and so starts a new row.
    if (x + s.width + gutter > width) {
      x = gutter;
      y += rowHeight + gutter;
      rowHeight = 0;
    }
    if (y + s.height + gutter > height) return std::nullopt;
    placed[i] = {x, y, s.width, s.height};
    x += s.width + gutter;
    rowHeight = std::max(rowHeight, s.height);
  }
  return placed;
}

}  // namespace scene_gen
