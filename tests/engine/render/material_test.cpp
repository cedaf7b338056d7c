/*
 * Checks how a material stores colours, floats and textures by property name, and how renderers
 * share or copy materials. The first tests work on a bare Material. The later ones create
 * renderers through a fixture helper and compare pointers, because the identity of a material
 * decides who sees an edit. A shared material reaches each renderer that holds it, while asking a
 * renderer for its own material swaps a private copy into its slot.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector2;

TEST(MaterialTest, PropertiesByName) {
  // Names that were never set still answer: unset colours read as white, _Intensity as 1 and an
  // unknown float as 0.
  Material m(ShaderKind::Transparent);
  EXPECT_EQ(m.getColor("_Color"), Color::white());
  EXPECT_EQ(m.getColor("_TintColor"), Color::white());
  EXPECT_FLOAT_EQ(m.getFloat("_Intensity"), 1.0f);
  EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0.0f);

  m.setColor("_TintColor", {0.816f, 0.698f, 0.373f, 0.0f});
  // Without a name the colour goes to _Color, so _TintColor, set one line earlier, must keep its
  // value.
  m.setColor({0.1f, 0.2f, 0.3f, 0.4f});
  m.setFloat("_Intensity", 2.5f);
  m.setFloat("_Glow", 0.25f);
  EXPECT_EQ(m.getColor("_TintColor"), (Color{0.816f, 0.698f, 0.373f, 0.0f}));
  EXPECT_EQ(m.getColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(m.color(), m.getColor("_Color"));
  EXPECT_FLOAT_EQ(m.getFloat("_Intensity"), 2.5f);
  EXPECT_FLOAT_EQ(m.getFloat("_Glow"), 0.25f);
}

TEST(MaterialTest, TexturesWithOffsetAndScale) {
  Material m;
  auto tex = Texture::solid(2, 2, Color::red());
  EXPECT_EQ(m.mainTexture(), nullptr);
  m.setMainTexture(tex);
  // Offset and scale belong to the texture's property name, not to the texture. They can be set on
  // their own, and a name never used, such as _Detail, reports a scale of 1, 1.
  m.setMainTextureOffset({-4.0f, 0.0f});
  m.setTextureScale("_MainTex", {2.0f, 3.0f});
  EXPECT_EQ(m.getTexture("_MainTex"), tex);
  EXPECT_EQ(m.mainTextureOffset(), (Vector2{-4.0f, 0.0f}));
  EXPECT_EQ(m.mainTextureScale(), (Vector2{2.0f, 3.0f}));
  EXPECT_EQ(m.getTextureScale("_Detail"), (Vector2{1.0f, 1.0f}));
  m.setMainTexture(nullptr);
  EXPECT_EQ(m.mainTexture(), nullptr);
  EXPECT_EQ(m.mainTextureOffset(), (Vector2{-4.0f, 0.0f})) << "clearing the texture keeps its placement";
}

TEST(MaterialTest, HasPropertyKnowsTheBuiltInsAndWhatWasSet) {
  Material m(ShaderKind::AdditiveGlow);
  // The built-in names count as present before anything is set, while other names appear only once
  // a value is stored under them.
  for (const char* name : {"_MainTex", "_Color", "_TintColor", "_Intensity"}) EXPECT_TRUE(m.hasProperty(name)) << name;
  EXPECT_FALSE(m.hasProperty("_BumpMap"));
  m.setFloat("_BumpScale", 1.0f);
  EXPECT_TRUE(m.hasProperty("_BumpScale"));
}

TEST(MaterialTest, ChangesRaiseTheVersionAndKindsSetTheirQueue) {
  Material m;
  // The version is compared with greater-than rather than plus one, so one change may raise it by
  // any amount.
  uint64_t v = m.version();
  m.setColor("_TintColor", Color::red());
  EXPECT_GT(m.version(), v);
  EXPECT_EQ(m.renderQueue(), Material::kGeometryQueue);
  EXPECT_FALSE(m.doubleSided());
  // Choosing a shader kind also resets the queue and the double-sided flag. Code that wants other
  // values for these has to set them after the shader.
  m.setShader(ShaderKind::Transparent);
  EXPECT_EQ(m.renderQueue(), Material::kTransparentQueue);
  EXPECT_TRUE(m.transparent());
  EXPECT_TRUE(m.doubleSided());
}

class RendererMaterialTest : public parking::testing::WorldFixture {
 protected:
  // Each call creates a new object, so passing the same pointer twice gives two renderers that
  // truly share one material. A null material is accepted too.
  MeshRenderer* renderer(const char* name, std::shared_ptr<Material> m) {
    auto* r = GameObject::create(name)->addComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(m));
    return r;
  }
};

TEST_F(RendererMaterialTest, OwnCopyIsMadeOnceAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>(ShaderKind::AdditiveGlow);
  shared->setName("Materials/glow");
  shared->setColor("_TintColor", Color::red());
  MeshRenderer* a = renderer("a", shared);
  MeshRenderer* b = renderer("b", shared);

  auto own = a->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->name(), "Materials/glow (Instance)");
  EXPECT_EQ(own->shader(), ShaderKind::AdditiveGlow);
  EXPECT_EQ(own->getColor("_TintColor"), Color::red());
  EXPECT_NE(own->id(), shared->id());
  EXPECT_EQ(a->material(), own) << "the copy is made on first access only";
  // The copy has taken the shared material's place in the slot, so from here on sharedMaterial()
  // returns the copy as well.
  EXPECT_EQ(a->sharedMaterial(), own);

  own->setColor("_TintColor", Color::green());
  EXPECT_EQ(shared->getColor("_TintColor"), Color::red());
  EXPECT_EQ(b->sharedMaterial(), shared);

  // The opposite direction: an edit to the shared material after the copy reaches b, which still
  // holds it, but not a, which stays green.
  shared->setColor("_TintColor", Color::blue());
  EXPECT_EQ(b->sharedMaterial()->getColor("_TintColor"), Color::blue()) << "the shared material changes for all users";
  EXPECT_EQ(a->material()->getColor("_TintColor"), Color::green());
}

TEST_F(RendererMaterialTest, ANewSharedMaterialIsCopiedAgainOnAccess) {
  auto first = std::make_shared<Material>();
  auto second = std::make_shared<Material>();
  MeshRenderer* r = renderer("r", first);
  auto own = r->material();
  r->setSharedMaterial(second);
  EXPECT_EQ(r->sharedMaterial(), second);
  auto again = r->material();
  EXPECT_NE(again, second);
  EXPECT_NE(again, own);

  // This assignment bypasses setSharedMaterial(), so material() has to notice from the list itself
  // that the slot no longer holds the renderer's own copy.
  r->materials = {first};  // content may replace the list directly
  EXPECT_NE(r->material(), first);
}

TEST_F(RendererMaterialTest, GivenOwnMaterialAndEmptyRenderer) {
  auto mine = std::make_shared<Material>();
  MeshRenderer* r = renderer("r", nullptr);
  r->setMaterial(mine);
  EXPECT_EQ(r->material(), mine) << "a material given as the renderer's own is not copied";

  // No material was ever assigned here. The first access fills the empty list with one slot
  // instead of returning null.
  MeshRenderer* empty = GameObject::create("e")->addComponent<MeshRenderer>();
  ASSERT_NE(empty->material(), nullptr) << "a renderer without a material gets a default one of its own";
  EXPECT_EQ(empty->materials.size(), 1u);
}

TEST_F(RendererMaterialTest, OwnMaterialsCopiesEverySlot) {
  auto body = std::make_shared<Material>(), glass = std::make_shared<Material>(ShaderKind::Transparent);
  MeshRenderer* r = renderer("car", body);
  r->materials.push_back(glass);
  // Copies are made slot by slot and keep their order, so the transparent glass is still at index
  // 1.
  const auto& own = r->ownMaterials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], body);
  EXPECT_NE(own[1], glass);
  EXPECT_EQ(own[1]->shader(), ShaderKind::Transparent);
}

}  // namespace
