/*
 * Checks how transforms combine along a hierarchy: world placement through parents, changes of
 * parent, conversion of points, and lookup by path. Each test builds a few named objects inside
 * the world fixture and compares positions with values worked out by hand, within a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::core;
using parking::testing::WorldFixture;

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = WorldFixture;

TEST_F(TransformTest, ChildFollowsParentPlacement) {
  Transform& parent = GameObject::create("p")->transform();
  Transform& child = GameObject::create("c")->transform();
  child.setParent(&parent, false);
  child.setLocalPosition({0, 0, 2});
  parent.setPosition({1, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  // The yaw of 90 turns the child's offset (0, 0, 2) into (2, 0, 0), and adding the parent's
  // position gives x = 3. A scale of 2 later doubles the offset to 4, so x = 5.
  expectNear(child.position(), {3, 0, 0});
  expectNear(child.forward(), Vector3::right());
  parent.setLocalScale({2, 2, 2});
  expectNear(child.position(), {5, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrDropsWorldPlacement) {
  Transform& parent = GameObject::create("p")->transform();
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 45, 0});
  Transform& a = GameObject::create("a")->transform();
  a.setPosition({1, 2, 3});
  a.setParent(&parent, true);
  expectNear(a.position(), {1, 2, 3});
  Transform& b = GameObject::create("b")->transform();
  b.setPosition({1, 2, 3});
  // With false the local numbers are kept and the object moves in the world, here to about (12.8,
  // 2, 1.4). With true it stays in place and its local values change.
  b.setParent(&parent, false);
  expectNear(b.localPosition(), {1, 2, 3});
  EXPECT_GT((b.position() - Vector3(1, 2, 3)).magnitude(), 1.0f);
}

TEST_F(TransformTest, LookAtAndPointConversions) {
  Transform& t = GameObject::create("cam")->transform();
  t.setPosition({0, 5, -10});
  t.lookAt(Vector3{0, 5, 0});
  expectNear(t.forward(), Vector3::forward());
  Vector3 local = t.inverseTransformPoint({1, 5, 0});
  // The camera is unrotated, so this is simply the point minus its position: (1, 5, 0) - (0, 5,
  // -10).
  expectNear(local, {1, 0, 10});
  expectNear(t.transformPoint(local), {1, 5, 0});
}

TEST_F(TransformTest, FindsChildrenByPathAndRejectsCycles) {
  Transform& root = GameObject::create("Player")->transform();
  Transform& car = GameObject::create("Car")->transform();
  Transform& body = GameObject::create("Body")->transform();
  car.setParent(&root);
  body.setParent(&car);
  EXPECT_EQ(root.find("Car/Body"), &body);
  // The search starts at direct children, so a grandchild needs its full path.
  EXPECT_EQ(root.find("Body"), nullptr);
  root.setParent(&body);  // would be a cycle
  // The refused call leaves the hierarchy as it was.
  EXPECT_EQ(root.parent(), nullptr);
  uint64_t v = body.version();
  root.setPosition({1, 0, 0});
  // Moving the root raises the version two levels down, so a change in any ancestor can be noticed
  // on the child itself.
  EXPECT_GT(body.version(), v);
}

}  // namespace
