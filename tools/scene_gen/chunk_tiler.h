#pragma once
// Cuts the merged meshes of a wide outdoor scene into square tiles on the ground plane, so that
// the renderer leaves out the tiles behind the camera and draws the near ones first (their depth
// then hides much of what lies behind them before it is shaded).
#include <vector>

#include "tools/scene_gen/building_mesher.h"

namespace scene_gen {

class ChunkTiler {
 public:
  // Tiles of `size` metres a side, counted from (originX, originZ).
  explicit ChunkTiler(float size, float originX = 0.0f, float originZ = 0.0f)
      : size_(size), originX_(originX), originZ_(originZ) {}

  // Every chunk split by where its triangles' centres lie: a tile's piece keeps the material and
  // takes the group "<group>_<column>_<row>" (the tile's column along x and row along z). The
  // vertices keep their positions, normals, coordinates and colours, so the pieces draw the same
  // picture as the whole.
  std::vector<Chunk> split(const std::vector<Chunk>& chunks) const;

 private:
  float size_, originX_, originZ_;
};

}  // namespace scene_gen
