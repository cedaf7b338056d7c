/*
 * Checks how a render queue turns what a camera sees into opaque batches, transparent batches and
 * a list of particle systems. The tests place renderers in the fixture's world, call build with
 * its camera and read the lists back. A batch is a range in one shared instance array, so
 * firstInstance and instanceCount lead from a batch to its objects. The camera stands at z = -10
 * and looks along +z, and the expected orders follow from distances to that point.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_queue.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::GameObject;
using engine::core::Vector3;

class RenderQueueTest : public parking::testing::WorldFixture {
 protected:
  // The base set-up runs first because the camera is a game object in the world it prepares. With
  // the eye at z = -10 and a far plane of 100, anything wholly past z = 90 is out of range.
  void SetUp() override {
    WorldFixture::SetUp();
    GameObject* go = GameObject::create("cam");
    go->transform().setPosition({0, 0, -10});
    cam = go->addComponent<Camera>();
    cam->farClipPlane = 100.0f;
  }
  // Without a mesh argument the object gets the fixture's one box, so calls with the same material
  // can share a batch. The renderer is returned for tests that change it before the build.
  MeshRenderer* object(const char* name, const Vector3& at, std::shared_ptr<Material> m,
                       std::shared_ptr<engine::core::Mesh> mesh = nullptr) {
    GameObject* go = GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<MeshFilter>()->mesh = mesh ? mesh : box;
    auto* r = go->addComponent<MeshRenderer>();
    r->materials = {std::move(m)};
    return r;
  }
  RenderQueue queue;
  Camera* cam = nullptr;
  std::shared_ptr<engine::core::Mesh> box = MeshBuilder::box();
  std::shared_ptr<Material> stone = std::make_shared<Material>(ShaderKind::LitTextured);
  std::shared_ptr<Material> paint = std::make_shared<Material>(ShaderKind::LitTextured);
  std::shared_ptr<Material> glass = std::make_shared<Material>(ShaderKind::Transparent);
};

// Mesh and material together form the key: three cones (box, stone), one car (box, paint) and one
// sphere (sphere, stone) give 3 batches and 3 + 1 + 1 = 5 instances.
TEST_F(RenderQueueTest, OpaqueObjectsSharingMeshAndMaterialBecomeOneBatch) {
  for (int i = 0; i < 3; ++i) object("cone", {static_cast<float>(i), 0, 0}, stone);
  object("car", {0, 1, 0}, paint);
  object("other shape", {0, 2, 0}, stone, MeshBuilder::sphere(0.5f));
  queue.build(*cam);
  ASSERT_EQ(queue.opaque().size(), 3u);
  size_t instances = 0;
  for (const DrawBatch& b : queue.opaque()) instances += b.instanceCount;
  EXPECT_EQ(instances, 5u);
  EXPECT_EQ(queue.instances().size(), 5u);
  // Looked up by its key, so this test does not depend on the order of the batches.
  auto cones = std::find_if(queue.opaque().begin(), queue.opaque().end(),
                            [&](const DrawBatch& b) { return b.mesh == box && b.material == stone; });
  ASSERT_NE(cones, queue.opaque().end());
  EXPECT_EQ(cones->instanceCount, 3u);
  EXPECT_TRUE(queue.transparent().empty());
}

TEST_F(RenderQueueTest, TransparentObjectsComeBackToFront) {
  object("near", {0, 0, 0}, glass);
  object("far", {0, 0, 30}, glass);
  object("middle", {0, 0, 10}, glass);
  auto overlay = std::make_shared<Material>(ShaderKind::AdditiveGlow);
  // The flare is the farthest object, 60 from the eye, so sorting by distance alone would draw it
  // first.
  overlay->setRenderQueue(4000);
  object("flare", {0, 0, 50}, overlay);
  queue.build(*cam);
  // The three panes share mesh and material: one batch whose instances keep the order.
  ASSERT_EQ(queue.transparent().size(), 2u);
  std::vector<float> z;
  // Flattens the batches into draw order. Row 3 of the model matrix holds the translation, so
  // m[3][2] is the z at which the object was placed.
  for (const DrawBatch& b : queue.transparent()) {
    for (size_t i = 0; i < b.instanceCount; ++i) z.push_back(queue.instances()[b.firstInstance + i].model.m[3][2]);
  }
  EXPECT_EQ(z, (std::vector<float>{30, 10, 0, 50})) << "a later render queue draws after the others";
}

TEST_F(RenderQueueTest, OpaqueBatchesGoFromTheNearestPointOfTheirBoxes) {
  // A deck under the camera: its centre is far ahead, but its surface is right below the eye.
  MeshRenderer* deck = object("deck", {0, -2, 40}, paint, MeshBuilder::plane(60, 100));
  object("box ahead", {0, 0, 0}, stone);
  // Centres would give the order box, lower deck, deck. Nearest points give the deck at 2 below
  // the eye, the box at less than 10, and this one at 12.
  MeshRenderer* lower = object("deck below", {0, -12, 30}, paint, MeshBuilder::plane(60, 100));
  queue.build(*cam);
  ASSERT_EQ(queue.opaque().size(), 3u);
  EXPECT_EQ(queue.opaque()[0].mesh, deck->mesh()) << "the deck the camera stands over comes first";
  EXPECT_EQ(queue.opaque()[1].mesh, box);
  EXPECT_EQ(queue.opaque()[2].mesh, lower->mesh()) << "the deck further below comes last";

  // An opaque surface in a later queue draws after the rest, however near it is.
  auto water = std::make_shared<Material>(ShaderKind::UnlitTextured);
  water->setRenderQueue(Material::kGeometryQueue + 450);
  MeshRenderer* canal = object("water", {0, -3, 20}, water, MeshBuilder::plane(120, 120));
  // The same queue is built again and must hold 4 batches, not 3 + 4, so a build replaces the
  // earlier result.
  queue.build(*cam);
  ASSERT_EQ(queue.opaque().size(), 4u);
  EXPECT_EQ(queue.opaque()[0].mesh, deck->mesh());
  EXPECT_EQ(queue.opaque()[3].mesh, canal->mesh()) << "the later queue comes last";
}

// Of eight objects, three fail the frustum test and count as culled. The disabled one and the one
// on the masked layer appear in neither count.
TEST_F(RenderQueueTest, CullsByFrustumLayerAndState) {
  object("seen", {0, 0, 0}, stone);
  object("behind", {0, 0, -20}, stone);
  object("beyond far plane", {0, 0, 200}, stone);
  object("far left", {-100, 0, 5}, stone);
  MeshRenderer* big = object("big and partly seen", {-8, 0, 5}, stone);
  big->transform().setLocalScale({10, 1, 1});
  object("disabled", {0, 0, 0}, stone)->setEnabled(false);
  MeshRenderer* hidden = object("hidden layer", {0, 0, 0}, stone);
  hidden->gameObject().setLayer(8);
  cam->cullingMask = ~(1 << 8);
  // Counts as visible, which makes 3 with the seen and the big box, yet adds no instance, which
  // leaves 2.
  object("no material", {0, 0, 0}, nullptr);
  queue.build(*cam);
  EXPECT_EQ(queue.visibleRenderers(), 3);
  EXPECT_EQ(queue.culledRenderers(), 3);
  ASSERT_EQ(queue.opaque().size(), 1u);
  EXPECT_EQ(queue.opaque()[0].instanceCount, 2u) << "the renderer without a material draws nothing";
}

TEST_F(RenderQueueTest, SubmeshesGetTheirOwnMaterialsAndEmittersGoFarToNear) {
  // Passing false keeps the two parts as separate submeshes. Material 0 then draws the box and
  // material 1 the quad, so one renderer feeds both the opaque and the transparent list.
  auto twoParts = MeshBuilder::combine({{box, {}}, {MeshBuilder::quad(), {}}}, false);
  MeshRenderer* car = object("car", {0, 0, 0}, paint, twoParts);
  car->materials.push_back(glass);
  car->lightmapIndex = 2;
  // Created near to far, so the expected order cannot come from the order of creation.
  for (float z : {5.0f, 40.0f}) {
    GameObject* go = GameObject::create("smoke");
    go->transform().setPosition({0, 0, z});
    go->addComponent<ParticleSystem>()->emit(3);
  }
  queue.build(*cam);
  ASSERT_EQ(queue.opaque().size(), 1u);
  ASSERT_EQ(queue.transparent().size(), 1u);
  EXPECT_EQ(queue.opaque()[0].submesh, 0u);
  EXPECT_EQ(queue.transparent()[0].submesh, 1u);
  EXPECT_EQ(queue.opaque()[0].lightmapIndex, 2);
  ASSERT_EQ(queue.particles().size(), 2u);
  EXPECT_FLOAT_EQ(queue.particles()[0]->transform().position().z, 40.0f);
}

}  // namespace
