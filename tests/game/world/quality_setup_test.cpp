// The scene set-up by quality: materials picked and objects dropped, objects kept from a minimum
// level, baked lightmaps installed with every lit object's slot, and the river's scrolling.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/data/io.h"
#include "game/world/legacy_lightmaps.h"
#include "game/world/quality_setup.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Ref;
using engine::render::Material;
using engine::render::MeshRenderer;
using game::data::IO;
using game::world::ApplyQualityController;
using game::world::DeleteAtQuality;
using game::world::LegacyLightmapElement;
using game::world::LegacyLightmapSerializer;
using Delete = ApplyQualityController::DeleteAtQuality;

// Tests of components that do their work once on waking build their objects with inactive() and
// activate them when the fields are set.
class QualitySetupTest : public parking::testing::GameFixture {
 protected:
  // An object whose components are filled before it wakes, as a scene's are.
  GameObject* inactive(const char* name) {
    GameObject* go = GameObject::create(name);
    go->setActive(false);
    return go;
  }
};

TEST_F(QualitySetupTest, QualityPicksTheMaterialAndDropsObjectsBelowTheLevelNamed) {
  struct Case {
    int quality;
    Delete deleteAt;
    int material;  // low, normal, high, best
    bool dropped;
  };
  // An object is dropped when the quality is at or below the level named: Normal drops it at 1 and
  // keeps it at 2, High drops it at 2 and keeps it at 3. Fast drops it at 0, Never keeps it even
  // there. A quality of 7 ends up like 0, with the low material and the object dropped.
  const Case cases[] = {
      {0, Delete::Fast, 0, true},    {0, Delete::Never, 0, false}, {1, Delete::Normal, 1, true},
      {2, Delete::Normal, 2, false}, {2, Delete::High, 2, true},   {3, Delete::High, 3, false},
      {7, Delete::Fast, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    restart();
    IO::Settings::setQuality(c.quality);
    std::shared_ptr<Material> materials[4];
    for (auto& m : materials) m = std::make_shared<Material>();
    // A Ref turns false once its object is destroyed, which is how the drop is seen below; a plain
    // pointer would be left dangling.
    Ref<GameObject> extra = GameObject::create("Detail");
    GameObject* go = inactive("Road");
    auto* own = go->addComponent<MeshRenderer>();
    auto* q = go->addComponent<ApplyQualityController>();
    q->QualityLow = materials[0], q->QualityNormal = materials[1], q->QualityHigh = materials[2], q->QualityBest = materials[3];
    q->deleteMeshesAt = c.deleteAt;
    q->Meshes = {extra};
    go->setActive(true);
    step();
    EXPECT_EQ(own->sharedMaterial(), materials[c.material]);
    EXPECT_EQ(!extra, c.dropped);
    EXPECT_EQ(go->getComponent<ApplyQualityController>(), nullptr) << "it acts once";
  }
  // Listed renderers get the material instead of the own one.
  GameObject* other = GameObject::create("Kerb");
  auto* listed = other->addComponent<MeshRenderer>();
  GameObject* go = inactive("Road");
  auto* own = go->addComponent<MeshRenderer>();
  auto mine = std::make_shared<Material>();
  // The road gets a material of its own first, so the last check can tell that it was left alone.
  own->setSharedMaterial(mine);
  auto* q = go->addComponent<ApplyQualityController>();
  // The quality is still 7 from the last case of the table, which selects the low material, so
  // only QualityLow is filled. A case with another level added at the end of the table would break
  // this part.
  auto low = std::make_shared<Material>();
  q->QualityLow = low;
  q->ApplyMaterialTo = {listed};
  go->setActive(true);
  step();
  EXPECT_EQ(listed->sharedMaterial(), low);
  EXPECT_EQ(own->sharedMaterial(), mine);
}

TEST_F(QualitySetupTest, DeleteAtQualityKeepsObjectsFromTheirMinimumLevel) {
  using Level = DeleteAtQuality::QualityLevelCollection;
  // Default needs level 1, High 2 and Best 3. At quality 1 only the first object survives, and at
  // 0 none does.
  for (int quality = 0; quality <= 3; ++quality) {
    SCOPED_TRACE(quality);
    restart();
    IO::Settings::setQuality(quality);
    Ref<GameObject> kept[3];
    const Level levels[3] = {Level::Default, Level::High, Level::Best};
    for (int i = 0; i < 3; ++i) {
      GameObject* go = inactive("Detail");
      go->addComponent<DeleteAtQuality>()->MinQualityLevel = levels[i];
      go->setActive(true);
      kept[i] = go;
    }
    step();
    EXPECT_EQ(static_cast<bool>(kept[0]), quality >= 1);
    EXPECT_EQ(static_cast<bool>(kept[1]), quality >= 2) << "High is removed at 0 and 1, kept at 2 and 3";
    EXPECT_EQ(static_cast<bool>(kept[2]), quality >= 3);
  }
}

// Both modes must install the same table and slots and then remove the serializer; they differ
// only in whether the elements stay.
TEST_F(QualitySetupTest, SerializerInstallsTheLightmapsAndEverySlotOfTheScene) {
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview);
    restart();
    auto a = std::make_shared<engine::render::Texture>(1, 1, std::vector<uint8_t>(4, 128));
    auto b = std::make_shared<engine::render::Texture>(1, 1, std::vector<uint8_t>(4, 200));
    Ref<LegacyLightmapElement> elements[2];
    for (int i = 0; i < 2; ++i) {
      GameObject* lit = GameObject::create("Lit");
      lit->addComponent<MeshRenderer>();
      auto* e = lit->addComponent<LegacyLightmapElement>();
      e->Index = i;
      e->Tiling = {0.5f, 0.25f};
      // The second element gets offset (0.5, 0.75). With its tiling in front, that makes the scale
      // and offset vector {0.5, 0.25, 0.5, 0.75} checked below.
      e->Offset = {0.5f * static_cast<float>(i), 0.75f};
      elements[i] = e;
    }
    GameObject* holder = inactive("Lightmaps");
    auto* s = holder->addComponent<LegacyLightmapSerializer>();
    s->Lightmaps = {a, b};
    s->Preview = preview;
    holder->setActive(true);
    Ref<LegacyLightmapSerializer> serializer = s;
    // The renderer is fetched before the step, because outside a preview the element it is reached
    // through is gone afterwards, while the renderer stays.
    auto* second = elements[1]->getComponent<MeshRenderer>();
    step();
    const auto& table = engine::render::LightmapSettings::lightmaps();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].lightmapColor, a);
    EXPECT_EQ(table[1].lightmapColor, b);
    EXPECT_EQ(second->lightmapIndex, 1);
    EXPECT_EQ(second->lightmapScaleOffset, (engine::render::Vector4{0.5f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(static_cast<bool>(elements[0]), preview) << "the elements stay only in a preview";
    EXPECT_FALSE(serializer);
  }
}

TEST_F(QualitySetupTest, SegmentGivesItsObjectsOneSlotAndTheRiverScrolls) {
  GameObject* a = GameObject::create("A");
  auto* ra = a->addComponent<MeshRenderer>();
  GameObject* seg = inactive("Segment");
  auto* s = seg->addComponent<game::world::SegmentController>();
  // The segment hands this index to the renderers of the objects in LightMapUser; no lightmap
  // table is needed for that.
  s->LightMapIndex = 3;
  s->LightMapUser = {a};
  seg->setActive(true);

  GameObject* river = GameObject::create("River");
  river->addComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>());
  auto* flow = river->addComponent<game::world::RiverController>();
  step();
  EXPECT_EQ(ra->lightmapIndex, 3);
  // One step has already passed, so only the rest of the ten seconds is run, in frames of 0.02 s.
  runFor(10.0f - engine::core::Time::realtimeSinceStartup(), 1.0f / 50.0f);
  const float t = engine::core::Time::realtimeSinceStartup();
  ASSERT_TRUE(flow->myMat);
  // The offset follows the clock and is not wrapped: at 10 s it is about -4. A frame moves it by
  // 0.008, so the tolerance of 0.02 allows for the river having last updated a frame or two before
  // the clock is read.
  EXPECT_NEAR(flow->myMat->mainTextureOffset().x, t * -0.4f, 0.02f);
  EXPECT_NEAR(t, 10.0f, 0.05f);
}

}  // namespace
