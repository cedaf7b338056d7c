// The district's meshes as the generator makes them from the real source: cut into tiles, the
// pieces hold exactly the triangles of the whole, each in its own tile; and every house front is
// closed (wall or window at every point) while no wall is drawn behind a window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/chunk_tiler.h"
#include "tools/scene_gen/district.h"
#include "tools/scene_gen/district_mesher.h"
#include "tools/scene_gen/json_file.h"

namespace {

namespace fs = std::filesystem;
using engine::core::Mesh;
using engine::core::Vector2;
using engine::core::Vector3;
using scene_gen::Chunk;

const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";

struct DistrictParts {
  nlohmann::json layout = scene_gen::readJson(kContent / "tracks/channel_district.json");
  scene_gen::Building streets = (scene_gen::District::addLampPosts(layout), scene_gen::Building::fromJson(layout));
  scene_gen::District district = scene_gen::District::fromJson(layout, streets);
  scene_gen::LightBake light{streets};
  std::vector<Chunk> chunks = scene_gen::DistrictMesher(district, light).chunks();
};

double area(const Vector3& a, const Vector3& b, const Vector3& c) {
  return 0.5 * static_cast<double>(Vector3::cross(b - a, c - a).magnitude());
}

double totalArea(const Mesh& m) {
  double sum = 0.0;
  for (const auto& s : m.submeshes) {
    for (size_t t = 0; t + 2 < s.size(); t += 3) sum += area(m.vertices[s[t]], m.vertices[s[t + 1]], m.vertices[s[t + 2]]);
  }
  return sum;
}

TEST(DistrictMesherTest, TilesHoldTheWholeMeshEachTriangleInItsOwnTile) {
  DistrictParts parts;
  const float size = 20.0f, x0 = -60.0f, z0 = -30.0f;
  std::vector<Chunk> tiles = scene_gen::ChunkTiler(size, x0, z0).split(parts.chunks);
  std::map<std::string, size_t> triangles, tiledTriangles;
  std::map<std::string, double> areas, tiledAreas;
  for (const Chunk& c : parts.chunks) {
    triangles[c.material] += c.mesh->triangleCount();
    areas[c.material] += totalArea(*c.mesh);
  }
  for (const Chunk& t : tiles) {
    ASSERT_EQ(t.mesh->colors.size(), t.mesh->vertices.size()) << t.group;
    tiledTriangles[t.material] += t.mesh->triangleCount();
    tiledAreas[t.material] += totalArea(*t.mesh);
    int column = 0, row = 0;
    ASSERT_EQ(std::sscanf(t.group.c_str(), "district_%d_%d", &column, &row), 2) << t.group;
    const Mesh& m = *t.mesh;
    for (size_t i = 0; i + 2 < m.submeshes[0].size(); i += 3) {
      Vector3 c = (m.vertices[m.submeshes[0][i]] + m.vertices[m.submeshes[0][i + 1]] + m.vertices[m.submeshes[0][i + 2]]) / 3.0f;
      EXPECT_EQ(static_cast<int>(std::floor((c.x - x0) / size)), column) << t.group;
      EXPECT_EQ(static_cast<int>(std::floor((c.z - z0) / size)), row) << t.group;
    }
  }
  EXPECT_EQ(tiledTriangles, triangles);
  for (const auto& [material, a] : areas) EXPECT_NEAR(tiledAreas[material], a, 1e-3 * a) << material;
  EXPECT_GT(tiles.size(), 2 * parts.chunks.size()) << "the district spans many tiles";
}

// Which of a front's faces cover the point (s along the front from `from`, height y).
struct FrontCover {
  bool wall = false;
  bool window = false;
};

bool inTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  auto side = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
  float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// The triangles of `m` that lie in the front's plane (within `depth` behind or before it) and
// look its way, as (s, y) triangles.
std::vector<std::array<Vector2, 3>> frontTriangles(const Mesh& m, const scene_gen::Facade& f, float depth) {
  Vector2 along = (f.to - f.from).normalized();
  float length = Vector2::distance(f.from, f.to);
  std::vector<std::array<Vector2, 3>> out;
  for (size_t i = 0; i + 2 < m.submeshes[0].size(); i += 3) {
    std::array<Vector2, 3> t;
    bool on = true;
    for (size_t k = 0; k < 3 && on; ++k) {
      uint32_t v = m.submeshes[0][i + k];
      Vector2 p{m.vertices[v].x, m.vertices[v].z};
      float off = Vector2::dot(p - f.from, f.face), s = Vector2::dot(p - f.from, along);
      Vector2 n{m.normals[v].x, m.normals[v].z};
      on = std::fabs(off) <= depth && s >= -1e-3f && s <= length + 1e-3f && Vector2::dot(n, f.face) > 0.99f;
      t[k] = {s, m.vertices[v].y};
    }
    if (on) out.push_back(t);
  }
  return out;
}

TEST(DistrictMesherTest, HouseFrontsAreClosedAndDrawNoWallBehindAWindow) {
  DistrictParts parts;
  for (const scene_gen::Facade& f : parts.district.facades()) {
    std::vector<std::array<Vector2, 3>> wall, windows;
    for (const Chunk& c : parts.chunks) {
      if (c.material == "Channel/" + f.material) {
        for (const auto& t : frontTriangles(*c.mesh, f, 0.002f)) wall.push_back(t);
      }
      if (c.material == "paint") {
        for (const auto& t : frontTriangles(*c.mesh, f, 0.02f)) windows.push_back(t);
      }
    }
    float length = Vector2::distance(f.from, f.to);
    int gaps = 0, hidden = 0, windowPoints = 0;
    // Every 7 cm, off the faces' edges, from the ground to the cornice's bottom (0.45 m down).
    for (float s = 0.035f; s < length; s += 0.07f) {
      for (float y = f.base + 0.035f; y < f.height - 0.45f; y += 0.07f) {
        FrontCover cover;
        for (const auto& t : wall) cover.wall = cover.wall || inTriangle({s, y}, t[0], t[1], t[2]);
        for (const auto& t : windows) cover.window = cover.window || inTriangle({s, y}, t[0], t[1], t[2]);
        gaps += !cover.wall && !cover.window;
        windowPoints += cover.window;
        hidden += cover.wall && cover.window;
      }
    }
    EXPECT_EQ(gaps, 0) << "a hole in the front from (" << f.from.x << ", " << f.from.y << ")";
    // The wall meets a window only in the narrow overlap around its edge.
    if (windowPoints > 0) {
      EXPECT_LT(hidden, windowPoints / 4) << "wall behind the windows of the front from (" << f.from.x << ", " << f.from.y << ")";
    }
  }
}

}  // namespace
