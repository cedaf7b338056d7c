// The baked lightmaps of the mission scenes as the game installs them at load: from quality 2 on
// the scene's lightmap table holds its atlas and the floors draw it through their slots and
// lightmapped materials; below, the table stays empty and the floors keep their plain look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/world/legacy_lightmaps.h"
#include "tests/game/data/data_fixture.h"

namespace {

using engine::core::GameObject;
using engine::render::LightmapSettings;
using engine::render::MeshRenderer;
using engine::render::ShaderKind;

struct SceneCase {
  int theme;
  std::vector<std::string> floors;  // under the scene's root objects
};

const SceneCase kScenes[] = {
    {0, {"Carpark/Meshes/upper/upper_floor_asphalt", "Carpark/Meshes/lower/lower_floor_concrete",
         "Carpark/Meshes/ramp/ramp_floor_asphalt"}},
    {1, {"Carpark/Meshes/street_1_1/street_1_1_floor_asphalt", "Carpark/Meshes/street_1_2/street_1_2_floor_asphalt"}},
};

class LightmapSceneTest : public parking::testing::DataFixture {
 protected:
  void load(int theme, int quality) { loadFirstMission(1, theme, quality); }
  static MeshRenderer* renderer(const std::string& path) {
    GameObject* go = GameObject::find(path);
    return go ? go->getComponent<MeshRenderer>() : nullptr;
  }
};

TEST_F(LightmapSceneTest, FromQualityTwoTheFloorsDrawTheSceneLightmap) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.theme);
    load(c.theme, 3);
    ASSERT_EQ(LightmapSettings::lightmaps().size(), 1u);
    auto atlas = LightmapSettings::colorAt(0);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), 1024);
    EXPECT_EQ(atlas->height(), 512);
    std::vector<engine::render::Vector4> rectangles;
    for (const std::string& path : c.floors) {
      SCOPED_TRACE(path);
      MeshRenderer* floor = renderer(path);
      ASSERT_NE(floor, nullptr);
      EXPECT_EQ(floor->lightmapIndex, 0);
      const auto& st = floor->lightmapScaleOffset;
      EXPECT_GT(st.x, 0.0f);
      EXPECT_LT(st.x, 1.0f);
      EXPECT_LE(st.x + st.z, 1.0f);
      EXPECT_LE(st.y + st.w, 1.0f);
      for (const auto& other : rectangles) EXPECT_FALSE(other.z == st.z && other.w == st.w) << "a rectangle of its own";
      rectangles.push_back(st);
      ASSERT_TRUE(floor->sharedMaterial());
      EXPECT_EQ(floor->sharedMaterial()->shader(), ShaderKind::LitTextured);
      EXPECT_NE(floor->sharedMaterial()->mainTexture(), nullptr);
    }
    // The serializer and the elements have done their work and are gone.
    EXPECT_TRUE(engine::core::World::current().findObjectsOfType<game::world::LegacyLightmapSerializer>().empty());
    EXPECT_TRUE(engine::core::World::current().findObjectsOfType<game::world::LegacyLightmapElement>().empty());
  }
}

TEST_F(LightmapSceneTest, BelowQualityTwoNoLightmapIsInstalled) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.theme);
    load(c.theme, 1);
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    for (const std::string& path : c.floors) {
      SCOPED_TRACE(path);
      MeshRenderer* floor = renderer(path);
      ASSERT_NE(floor, nullptr);
      EXPECT_EQ(floor->lightmapIndex, -1);
      ASSERT_TRUE(floor->sharedMaterial());
      EXPECT_EQ(floor->sharedMaterial()->shader(), ShaderKind::UnlitTextured);
    }
  }
}

}  // namespace
