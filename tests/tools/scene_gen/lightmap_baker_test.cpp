// The lightmap of the car park's floors and the canal district's streets: every lit chunk gets a
// rectangle of its own in the atlas and its uv2 inside it, and the texels carry the light the
// vertex colours cannot: brighter under a lamp than at the foot of a pillar.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/district.h"
#include "tools/scene_gen/json_file.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/lightmap_baker.h"
#include "tools/scene_gen/scene_writer.h"

namespace {

namespace fs = std::filesystem;
using scene_gen::Building;
using scene_gen::Chunk;
using scene_gen::LightmapBaker;
using scene_gen::Vector3;

const fs::path kContent = fs::path(PARKING_SOURCE_DIR) / "content";

struct Location {
  Building building;
  std::unique_ptr<scene_gen::LightBake> light;
  std::vector<Chunk> chunks;
  LightmapBaker::Atlas atlas;
};

std::unique_ptr<Location> bakeLocationNow(const std::string& source) {
  nlohmann::json layout = scene_gen::readJson(kContent / "tracks" / source);
  bool district = layout.contains("streetLamps");
  if (district) scene_gen::District::addLampPosts(layout);
  auto loc = std::make_unique<Location>(Location{Building::fromJson(layout), nullptr, {}, {}});
  loc->light = std::make_unique<scene_gen::LightBake>(loc->building);
  loc->chunks = scene_gen::BuildingMesher(loc->building, *loc->light).chunks();
  loc->atlas = LightmapBaker(loc->building, *loc->light).bake(loc->chunks);
  return loc;
}

// Each location is baked once a run of the test program (a bake is the costly part).
const Location& bakeLocation(const std::string& source) {
  static std::map<std::string, std::unique_ptr<Location>> baked;
  auto& loc = baked[source];
  if (!loc) loc = bakeLocationNow(source);
  return *loc;
}

const LightmapBaker::Placement* placementOf(const Location& loc, const Chunk& chunk) {
  for (const auto& p : loc.atlas.placements) {
    if (p.chunk == scene_gen::SceneWriter::chunkName(chunk)) return &p;
  }
  return nullptr;
}

// The atlas texel and the vertex light under the floor point (x, z) of a chunk, found through
// the triangle of the chunk's mesh that covers it.
struct Sample {
  int multiplier = 0;  // the texel's red channel, 128 = 1.0
  float light = 0.0f;  // the vertex colour's red there times the multiplier
};

std::optional<Sample> sampleFloor(const Location& loc, const std::string& chunkName, float x, float z) {
  for (const Chunk& c : loc.chunks) {
    if (scene_gen::SceneWriter::chunkName(c) != chunkName) continue;
    const LightmapBaker::Placement* p = placementOf(loc, c);
    const auto& m = *c.mesh;
    for (size_t t = 0; t + 2 < m.submeshes[0].size(); t += 3) {
      const uint32_t i[3] = {m.submeshes[0][t], m.submeshes[0][t + 1], m.submeshes[0][t + 2]};
      const Vector3 &a = m.vertices[i[0]], &b = m.vertices[i[1]], &d = m.vertices[i[2]];
      float area = (b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z);
      if (std::fabs(area) < 1e-6f) continue;
      float w1 = ((x - a.x) * (d.z - a.z) - (d.x - a.x) * (z - a.z)) / area;
      float w2 = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
      float w0 = 1.0f - w1 - w2;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      float u = m.uv2[i[0]].x * w0 + m.uv2[i[1]].x * w1 + m.uv2[i[2]].x * w2;
      float v = m.uv2[i[0]].y * w0 + m.uv2[i[1]].y * w1 + m.uv2[i[2]].y * w2;
      const auto& image = loc.atlas.image;
      int px = static_cast<int>((u * p->tiling.x + p->offset.x) * image.width());
      int py = image.height() - 1 - static_cast<int>((v * p->tiling.y + p->offset.y) * image.height());
      Sample s;
      s.multiplier = image.pixel(px, py).r;
      float vertex = m.colors[i[0]].r * w0 + m.colors[i[1]].r * w1 + m.colors[i[2]].r * w2;
      s.light = vertex * s.multiplier / 128.0f;
      return s;
    }
  }
  return std::nullopt;
}

TEST(LightmapBakerTest, EveryFloorHasItsOwnRectangleAndItsUv2InsideIt) {
  for (const char* source : {"carpark_building.json", "channel_district.json"}) {
    SCOPED_TRACE(source);
    const Location* loc = &bakeLocation(source);
    const auto& image = loc->atlas.image;
    EXPECT_EQ(image.width(), 1024);
    EXPECT_EQ(image.height(), 512);
    // Fine enough for a contact shadow that fades over half a metre.
    EXPECT_GE(loc->atlas.texelsPerMetre, 5.0f);
    int lit = 0;
    for (const Chunk& c : loc->chunks) {
      const LightmapBaker::Placement* p = placementOf(*loc, c);
      ASSERT_EQ(p != nullptr, LightmapBaker::lit(c)) << c.group << " " << c.material;
      if (!p) continue;
      ++lit;
      const auto& r = p->rect;
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, image.width());
      EXPECT_LE(r.y + r.height, image.height());
      EXPECT_FLOAT_EQ(p->tiling.x * image.width(), static_cast<float>(r.width));
      EXPECT_FLOAT_EQ(p->offset.y * image.height(), static_cast<float>(r.y));
      ASSERT_EQ(c.mesh->uv2.size(), c.mesh->vertices.size());
      for (const auto& uv : c.mesh->uv2) {
        ASSERT_GT(uv.x, 0.0f);
        ASSERT_LT(uv.x, 1.0f);
        ASSERT_GT(uv.y, 0.0f);
        ASSERT_LT(uv.y, 1.0f);
      }
    }
    EXPECT_GE(lit, 1);
    for (size_t i = 0; i < loc->atlas.placements.size(); ++i) {
      for (size_t j = i + 1; j < loc->atlas.placements.size(); ++j) {
        EXPECT_FALSE(loc->atlas.placements[i].rect.overlaps(loc->atlas.placements[j].rect))
            << loc->atlas.placements[i].chunk << " and " << loc->atlas.placements[j].chunk;
      }
    }
  }
}

TEST(LightmapBakerTest, TheFloorIsBrighterUnderALampThanAtThePillarsFoot) {
  const Location* loc = &bakeLocation("carpark_building.json");
  // The lower deck: a ceiling lamp over (-18, -8.9), a pillar of 0.6 m at (-22.5, 0).
  auto underLamp = sampleFloor(*loc, "lower_floor_asphalt", -18.0f, -8.9f);
  auto besidePillar = sampleFloor(*loc, "lower_floor_concrete", -21.9f, 0.0f);
  ASSERT_TRUE(underLamp && besidePillar);
  EXPECT_GT(underLamp->light, besidePillar->light * 1.5f);
  // Both are narrower than a vertex cell: the lightmap brightens the pool beyond what the vertex
  // colours give and darkens the pillar's foot.
  EXPECT_GT(underLamp->multiplier, 140);
  EXPECT_LT(besidePillar->multiplier, 124);
}

}  // namespace
