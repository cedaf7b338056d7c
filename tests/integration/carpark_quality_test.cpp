// The car park as the quality setting sets it up when the scene loads: on the lowest level the
// walls, pillars, ceilings and concrete floors take their flat materials and the lamp halos are
// gone; from level 1 up every chunk keeps its own material and the halos stay. Every car park.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::render::Material;
using engine::render::MeshRenderer;
using game::data::IO;

class CarparkQualityTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
    options.device = parking::testing::borrowed(device_);
  }
  void load(int car, int quality) {
    restart();
    IO::Settings::setQuality(quality);
    IO::State::setLoadCar(car);
    IO::State::setLoadTheme(0);
    IO::State::setLoadMission(1);
    const std::string scene = IO::State::getLoadString();
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow(scene)) << scene;
    step(2);
  }
  MeshRenderer* chunk(const std::string& name) {
    GameObject* go = GameObject::find("Carpark/Meshes/" + name);
    return go ? go->getComponent<MeshRenderer>() : nullptr;
  }
  static std::shared_ptr<Material> material(const std::string& path) {
    return engine::scene::Resources::load<Material>(path);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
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
