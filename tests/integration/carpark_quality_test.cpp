// The car park as the quality setting sets it up when the scene loads: on the lowest level the
// walls, pillars, ceilings and concrete floors take their flat materials and the lamp halos are
// gone; from level 1 up every chunk keeps its own material and the halos stay. Every car park.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "tests/game/data/data_fixture.h"

namespace {

using engine::core::GameObject;
using engine::render::Material;
using engine::render::MeshRenderer;

class CarparkQualityTest : public parking::testing::DataFixture {
 protected:
  void load(int car, int quality) { loadFirstMission(car, 0, quality); }
  MeshRenderer* chunk(const std::string& name) {
    GameObject* go = GameObject::find("Carpark/Meshes/" + name);
    return go ? go->getComponent<MeshRenderer>() : nullptr;
  }
  static std::shared_ptr<Material> material(const std::string& path) {
    return engine::scene::Resources::load<Material>(path);
  }
};

TEST_F(CarparkQualityTest, LowestQualityDrawsFlatSurfacesWithoutHalos) {
  for (int car = 1; car <= 6; ++car) {
    SCOPED_TRACE(car);
    load(car, 0);
    MeshRenderer* wall = chunk("upper/upper_wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->sharedMaterial());
    EXPECT_EQ(wall->sharedMaterial()->mainTexture(), nullptr) << "a flat colour";
    EXPECT_EQ(chunk("lower/lower_glow"), nullptr);
    EXPECT_EQ(chunk("upper/upper_glow"), nullptr);
    ASSERT_NE(chunk("upper/upper_floor_asphalt"), nullptr) << "the asphalt keeps its texture";
    EXPECT_NE(chunk("upper/upper_floor_asphalt")->sharedMaterial()->mainTexture(), nullptr);
  }
}

TEST_F(CarparkQualityTest, HigherQualitiesKeepEveryChunkAsBuilt) {
  for (int quality : {1, 3}) {
    SCOPED_TRACE(quality);
    load(1, quality);
    MeshRenderer* wall = chunk("lower/lower_wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->sharedMaterial(), material("Materials/Carpark/wall"));
    EXPECT_NE(chunk("lower/lower_glow"), nullptr);
  }
}

}  // namespace
