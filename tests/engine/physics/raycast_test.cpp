/*
 * Checks rays and swept spheres against a row of three walls and, in some tests, a ball. Queries
 * go straight to the physics world and see objects just created, so most tests take no step. The
 * expected distances follow from the wall faces, which lie 0.1 in front of their centres, at x =
 * 1.9, 3.9 and 5.9.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using engine::core::Vector3;
using engine::physics::LayerMask;

class RaycastTest : public parking::testing::PhysicsFixture {
 protected:
  // Three walls across the x axis at x = 2, 4 and 6: a trigger, one on "Ignore Raycast", a
  // solid one on "HitObstacle".
  void SetUp() override {
    // The base SetUp must run first: it provides the world in which the walls are created.
    PhysicsFixture::SetUp();
    auto* trigger = staticBox("Trigger", {2, 0, 0}, {0.2f, 2, 2});
    trigger->getComponent<physics::BoxCollider>()->setTrigger(true);
    staticBox("Hidden", {4, 0, 0}, {0.2f, 2, 2}, LayerMask::nameToLayer("Ignore Raycast"));
    staticBox("Solid", {6, 0, 0}, {0.2f, 2, 2}, LayerMask::nameToLayer("HitObstacle"));
  }
  // Casts along the x axis through the middle of all three walls, so the name returned shows which
  // of them the mask, the trigger flag and the range let through.
  std::string firstHit(LayerMask mask, bool triggers, float maxDistance = 100.0f) {
    auto hit = physics().raycast({0, 0, 0}, {1, 0, 0}, maxDistance, mask, triggers);
    return hit ? hit->collider->gameObject().name() : "none";
  }
};

TEST_F(RaycastTest, MasksAndTriggersDecideWhatIsHit) {
  struct Case { LayerMask mask; bool triggers; float range; const char* hit; };
  LayerMask all = LayerMask::everything();
  // The trigger wall is on layer 0, so the "Default" mask without triggers finds nothing. In the
  // last case the range of 3.5 ends before Hidden's face at 3.9.
  for (Case c : {Case{LayerMask::defaultRaycastLayers(), false, 100, "Solid"},
                 {LayerMask::defaultRaycastLayers(), true, 100, "Trigger"},
                 {all, false, 100, "Hidden"},
                 {LayerMask::getMask("Default"), false, 100, "none"},
                 {LayerMask::getMask("HitObstacle"), true, 100, "Solid"},
                 {all, false, 3.5f, "none"}}) {
    EXPECT_EQ(firstHit(c.mask, c.triggers, c.range), c.hit) << c.mask.value << " " << c.triggers << " " << c.range;
  }
}

TEST_F(RaycastTest, AHitTellsWhereAndWhat) {
  // The direction has length 2, yet the distance is 5.9: it is measured in world units and not in
  // multiples of the direction.
  auto hit = physics().raycast({0, 0.5f, 0}, {2, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.9f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 5.9f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit->transform, &hit->collider->transform());
  EXPECT_EQ(hit->rigidbody, nullptr);
  // A zero direction gives no hit.
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}));
}

// With every layer and triggers included, all three walls are reported, sorted by distance.
TEST_F(RaycastTest, AllHitsComeNearestFirst) {
  auto hits = physics().raycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, LayerMask::everything(), true);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Trigger");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Hidden");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Solid");
}

TEST_F(RaycastTest, BodiesAreSeenWhereTheyAreAndCanBeIgnored) {
  // At x = 1 the ray along z passes in front of the walls, so the ball is the only thing it can
  // meet. Its near side is at 5 - 0.5 = 4.5.
  auto* b = ball("Ball", {1, 0, 5});
  b->getComponent<physics::Rigidbody>()->useGravity = false;
  b->getComponent<physics::Rigidbody>()->setVelocity({0, 0, -10});
  auto hit = physics().raycast({1, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);  // added this frame, seen before any step
  EXPECT_EQ(hit->rigidbody, b->getComponent<physics::Rigidbody>());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  // 10 steps of 0.02 s at 10 m/s bring the near side from 4.5 to 2.5.
  fixedSteps(10);  // 2 m closer
  hit = physics().raycast({1, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-2f);
  physics::RaycastQuery q;
  q.origin = {1, 0, 0};
  q.direction = {0, 0, 1};
  q.ignoreBody = b->getComponent<physics::Rigidbody>();
  EXPECT_FALSE(physics().raycast(q));
}

// Each ray is cast in the batch and again alone, and the two must agree on hit or miss, collider
// and distance. Five origins with three directions make 15 rays, numbered origin * 3 + direction.
TEST_F(RaycastTest, ABatchOfRaysFindsWhatEachRayFindsAlone) {
  auto* b = ball("Ball", {3, 0, 1});
  b->getComponent<physics::Rigidbody>()->useGravity = false;
  std::vector<physics::RaycastQuery> rays;
  for (Vector3 from : {Vector3{0, 0, 0}, {0, 0.9f, 0}, {0, 0, 1}, {3, 3, 1}, {0, 5, 0}}) {
    for (Vector3 dir : {Vector3{1, 0, 0}, {0, -1, 0}, {1, 0, 0.2f}}) {
      physics::RaycastQuery q;
      q.origin = from;
      q.direction = dir;
      q.maxDistance = 10.0f;
      rays.push_back(q);
    }
  }
  // Options belong to a single ray and must not spill over to its neighbours in the batch: ray 3
  // ignores the ball and ray 4 sees triggers.
  rays[3].ignoreBody = b->getComponent<physics::Rigidbody>();
  rays[4].includeTriggers = true;
  // The batch call writes result i for ray i, so the output is given the same size as the input; a
  // miss is an empty optional.
  std::vector<std::optional<physics::RaycastHit>> hits(rays.size());
  physics().raycast(rays, hits);
  int found = 0;
  for (size_t i = 0; i < rays.size(); ++i) {
    auto one = physics().raycast(rays[i]);
    ASSERT_EQ(one.has_value(), hits[i].has_value()) << i;
    if (!one) continue;
    ++found;
    EXPECT_EQ(one->collider, hits[i]->collider) << i;
    EXPECT_FLOAT_EQ(one->distance, hits[i]->distance) << i;
  }
  // Without this the test would also pass if every ray missed both ways. One sure hit is the ray
  // down from (3, 3, 1), which meets the ball after 2.5.
  EXPECT_GE(found, 4);
}

}  // namespace

namespace {

using engine::physics::SphereCastQuery;

// Builds a sweep with the query's other options left at their defaults, so triggers are passed
// over in the tests below.
SphereCastQuery sweep(Vector3 origin, Vector3 direction, float radius, float range = 100.0f) {
  SphereCastQuery q;
  q.origin = origin;
  q.direction = direction;
  q.radius = radius;
  q.maxDistance = range;
  return q;
}

// A sphere stops where its surface meets the wall, so a ray that passes a wall's edge does not
// mean the sphere does; triggers, ignored layers and ignored bodies stay out as for rays.
TEST_F(RaycastTest, ASphereStopsAtItsRadiusAndPassesOnlyWhereItFits) {
  auto hit = physics().sphereCast(sweep({0, 0.5f, 0}, {1, 0, 0}, 0.5f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Solid");
  // The distance is how far the centre travels: 5.9 to the face less the radius of 0.5. The hit
  // point lies on the wall itself, at 5.9.
  EXPECT_NEAR(hit->distance, 5.4f, 1e-2f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 5.9f, 1e-2f);
  // Just over the wall's top (y = 1) a ray passes, a sphere of 0.3 m does not.
  EXPECT_FALSE(physics().raycast({0, 1.2f, 0}, {1, 0, 0}, 100.0f));
  // At height 1.2 a radius of 0.3 reaches down to 0.9, below the wall's top; a radius of 0.1
  // reaches only 1.1 and passes.
  auto grazed = physics().sphereCast(sweep({0, 1.2f, 0}, {1, 0, 0}, 0.3f));
  ASSERT_TRUE(grazed);
  EXPECT_EQ(grazed->collider->gameObject().name(), "Solid");
  EXPECT_FALSE(physics().sphereCast(sweep({0, 1.2f, 0}, {1, 0, 0}, 0.1f)));
  // The centre would have to travel 5.4 to touch the wall, so a range of 5 ends too early. A zero
  // direction finds nothing, as for rays.
  EXPECT_FALSE(physics().sphereCast(sweep({0, 0, 0}, {1, 0, 0}, 0.5f, 5.0f)));
  EXPECT_FALSE(physics().sphereCast(sweep({0, 0, 0}, {0, 0, 0}, 0.5f)));

  auto* b = ball("Ball", {3, 0, 0}, 0.5f);
  // Kinematic, so the ball stays where it is put.
  b->getComponent<physics::Rigidbody>()->isKinematic = true;
  auto ballHit = physics().sphereCast(sweep({0, 0, 0}, {1, 0, 0}, 0.25f));
  ASSERT_TRUE(ballHit);
  EXPECT_EQ(ballHit->rigidbody, b->getComponent<physics::Rigidbody>());
  // Both radii come off the distance between centres: 3 - 0.5 - 0.25 = 2.25.
  EXPECT_NEAR(ballHit->distance, 2.25f, 1e-2f);
  SphereCastQuery past = sweep({0, 0, 0}, {1, 0, 0}, 0.25f);
  // With the ball ignored, the same sweep goes on through it to the solid wall.
  past.ignoreBody = b->getComponent<physics::Rigidbody>();
  auto beyond = physics().sphereCast(past);
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->collider->gameObject().name(), "Solid");
}

}  // namespace
