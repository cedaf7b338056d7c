/*
 * Checks that collider shapes give the right resting height, ray hits and failure report. Small
 * meshes are built by hand, attached to falling bodies or to a fixed object, and the world is
 * stepped until things have settled. The expected heights follow from the geometry alone, with the
 * ground's surface at y = 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/mesh.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using engine::core::Vector3;

// A cube of side 1 about the origin, as a mesh.
std::shared_ptr<core::Mesh> cube() {
  auto m = std::make_shared<core::Mesh>();
  // Bits 0, 1 and 2 of i choose the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5). The index
  // list below relies on this numbering.
  for (int i = 0; i < 8; ++i) m->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // Two triangles for each of the six faces; the first six indices use corners 0 to 3, the face at
  // z = -0.5.
  m->submeshes.push_back({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
  return m;
}

// A flat square of side 20 at y = 0, facing up, as a mesh.
std::shared_ptr<core::Mesh> floorMesh() {
  auto m = std::make_shared<core::Mesh>();
  m->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // The winding decides which way the floor faces: for 0, 2, 1 the edges (20, 0, 20) x (20, 0, 0)
  // point to +y.
  m->submeshes.push_back({0, 2, 1, 0, 3, 2});
  return m;
}

class ShapesTest : public parking::testing::PhysicsFixture {
 protected:
  // Adds no collider, so each test chooses the shape.
  core::GameObject* body(const char* name, Vector3 at) {
    auto* go = core::GameObject::create(name);
    go->transform().setPosition(at);
    go->addComponent<physics::Rigidbody>();
    return go;
  }
};

TEST_F(ShapesTest, EachKindOfColliderRestsOnItsOwnShape) {
  ground();
  auto* capsuleUp = body("CapsuleUp", {0, 2, 0});
  auto* c1 = capsuleUp->addComponent<physics::CapsuleCollider>();
  c1->setRadius(0.3f);
  c1->setHeight(1.6f);
  auto* capsuleFlat = body("CapsuleFlat", {3, 2, 0});
  auto* c2 = capsuleFlat->addComponent<physics::CapsuleCollider>();
  c2->setRadius(0.3f);
  c2->setDirection(0);
  auto* hull = body("Hull", {6, 2, 0});
  auto* mesh = hull->addComponent<physics::MeshCollider>();
  mesh->setMesh(cube());
  auto* scaled = body("Scaled", {9, 2, 0});
  scaled->transform().setLocalScale({1, 0.5f, 1});
  scaled->addComponent<physics::BoxCollider>();
  auto* offset = body("Offset", {12, 2, 0});
  offset->addComponent<physics::BoxCollider>()->setCenter({0, 1, 0});
  fixedSteps(120);
  struct Case { core::GameObject* go; float height; };
  // An upright capsule rests at half its height, 1.6 / 2, and a lying one at its radius. The
  // scaled box has a half height of 0.5 * 0.5 = 0.25. The offset box rests with its own centre at
  // 0.5, one above its object, which puts the object at -0.5.
  for (Case k : {Case{capsuleUp, 0.8f}, {capsuleFlat, 0.3f}, {hull, 0.5f}, {scaled, 0.25f}, {offset, -0.5f}}) {
    EXPECT_NEAR(k.go->transform().position().y, k.height, 0.03f) << k.go->name();
  }
}

TEST_F(ShapesTest, AStaticMeshIsSolidAndHitByRays) {
  auto* floor = core::GameObject::create("MeshFloor");
  floor->addComponent<physics::MeshCollider>()->setMesh(floorMesh());
  auto* b = ball("Ball", {1, 2, 1});
  fixedSteps(100);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  auto hit = physics().raycast({-3, 5, 2}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "MeshFloor");
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
  EXPECT_FALSE(physics().raycast({-3, 5, 12}, {0, -1, 0}));  // beyond its edge
}

TEST_F(ShapesTest, AColliderWithoutUsableGeometryIsLeftOutAndReported) {
  // Has to exist before the step that reports the problem.
  core::LogCapture log;
  auto* empty = body("Empty", {0, 2, 0});
  empty->addComponent<physics::MeshCollider>();
  fixedSteps(1);
  EXPECT_TRUE(log.contains("[Physics]: collider on \"Empty\" has no usable shape"));
  // The collider was left out, so it is tied to no body although its object has one.
  EXPECT_EQ(empty->getComponent<physics::MeshCollider>()->attachedRigidbody(), nullptr);
  fixedSteps(10);
  EXPECT_LT(empty->transform().position().y, 2.0f);  // the body itself still falls
}

}  // namespace
