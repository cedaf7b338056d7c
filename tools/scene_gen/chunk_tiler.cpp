/*
 * Sorts the triangles of each chunk into square ground tiles by their centroid and rebuilds one
 * indexed mesh for each tile that receives any. Triangles are never cut, so a piece can reach past
 * its tile's edge. The input meshes are only read; each piece owns copies of its vertices.
 */
#include "tools/scene_gen/chunk_tiler.h"

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace scene_gen {
namespace {

using engine::core::Mesh;

// One tile's share of a mesh: its own vertices, numbered as they are first used.
struct Piece {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  std::unordered_map<uint32_t, uint32_t> index;

  uint32_t take(const Mesh& from, uint32_t v) {
    // The size is read before the push below, so a new entry already holds the place its vertex is
    // about to take.
    auto [it, added] = index.try_emplace(v, static_cast<uint32_t>(mesh->vertices.size()));
    if (!added) return it->second;
    mesh->vertices.push_back(from.vertices[v]);
    if (v < from.normals.size()) mesh->normals.push_back(from.normals[v]);
    if (v < from.uv.size()) mesh->uv.push_back(from.uv[v]);
    if (v < from.uv2.size()) mesh->uv2.push_back(from.uv2[v]);
    if (v < from.colors.size()) mesh->colors.push_back(from.colors[v]);
    return it->second;
  }
};

}  // namespace

std::vector<Chunk> ChunkTiler::split(const std::vector<Chunk>& chunks) const {
  std::vector<Chunk> out;
  for (const Chunk& chunk : chunks) {
    const Mesh& m = *chunk.mesh;
    // Ordered by column, then row, which keeps the output order the same from run to run.
    std::map<std::pair<int, int>, Piece> pieces;
    for (size_t s = 0; s < m.submeshes.size(); ++s) {
      const std::vector<uint32_t>& tris = m.submeshes[s];
      for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const auto& a = m.vertices[tris[t]];
        const auto& b = m.vertices[tris[t + 1]];
        const auto& c = m.vertices[tris[t + 2]];
        float x = (a.x + b.x + c.x) / 3.0f, z = (a.z + b.z + c.z) / 3.0f;
        // A plain cast would round towards zero: with origin -60 and size 20, x = -70 gives -0.5,
        // which belongs to tile -1, not 0.
        std::pair<int, int> tile{static_cast<int>(std::floor((x - originX_) / size_)),
                                 static_cast<int>(std::floor((z - originZ_) / size_))};
        Piece& p = pieces[tile];
        // Every piece keeps the source's submesh count, even where a submesh stays empty, so that
        // index s means the same in both.
        if (p.mesh->submeshes.size() < m.submeshes.size()) p.mesh->submeshes.resize(m.submeshes.size());
        for (size_t k = 0; k < 3; ++k) p.mesh->submeshes[s].push_back(p.take(m, tris[t + k]));
      }
    }
    for (auto& [tile, p] : pieces) {
      out.push_back({chunk.group + "_" + std::to_string(tile.first) + "_" + std::to_string(tile.second),
                     chunk.material, p.mesh});
    }
  }
  return out;
}

}  // namespace scene_gen
