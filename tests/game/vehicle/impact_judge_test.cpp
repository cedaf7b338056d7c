/*
 * Checks which beginning contacts count as impacts: those after the car has touched nothing for a
 * while, and those that hit a surface hard. Contacts are built by hand and passed to the judge
 * with explicit times, so no physics decides the outcome. Every begun contact is meant to be
 * ended, except where the collider is destroyed first.
 */
#include "game/vehicle/impact_judge.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::physics::Collision;
using game::vehicle::ImpactJudge;

class ImpactJudgeTest : public parking::testing::VehicleGameFixture {
 protected:
  // Reuses the object and collider of that name, so the three pillar contacts differ in velocity
  // but concern one collider.
  Collision contactWith(const char* name, Vector3 relativeVelocity) {
    GameObject* go = GameObject::find(name);
    if (!go) go = GameObject::create(name);
    Collision c;
    c.gameObject = go;
    c.collider = go->getComponent<engine::physics::BoxCollider>();
    if (!c.collider) c.collider = go->addComponent<engine::physics::BoxCollider>();
    c.relativeVelocity = relativeVelocity;
    // The normal points along z, so the z part of the velocity is the speed into the face and the
    // x part runs along it.
    c.contacts.push_back({{0, 0, 0}, {0, 0, 1}, nullptr, c.collider, 0.0f});
    return c;
  }
};

// Each row: what happens at which time, and whether the contact that begins is an impact.
TEST_F(ImpactJudgeTest, OnlyAContactAfterAFreeMomentOrARealHitIsAnImpact) {
  ImpactJudge judge;
  const Collision slowWall = contactWith("Wall", {0, 0, -0.3f});
  const Collision slowPillar = contactWith("Pillar", {0, 0, -0.4f});
  const Collision hardPillar = contactWith("Pillar", {0.2f, 0, -3.0f});
  const Collision sideSwipe = contactWith("Pillar", {3.0f, 0, -0.2f});  // fast, but along the wall
  EXPECT_TRUE(judge.began(slowWall, 1.0f));
  judge.ended(slowWall, 1.1f);
  EXPECT_FALSE(judge.began(slowWall, 1.3f)) << "a flicker while leaning on the wall";
  EXPECT_FALSE(judge.began(slowPillar, 2.0f)) << "a second thing touched while the wall still is";
  EXPECT_FALSE(judge.began(sideSwipe, 2.1f)) << "fast along its face, not into it";
  EXPECT_TRUE(judge.began(hardPillar, 2.2f)) << "a real hit counts even in contact";
  judge.ended(slowWall, 3.0f);
  judge.ended(slowPillar, 3.0f);
  judge.ended(sideSwipe, 3.0f);
  judge.ended(hardPillar, 3.0f);
  // Everything was let go at 3.0, so only 0.4 seconds have been free. The later try comes 0.55
  // seconds after 3.45 and counts.
  EXPECT_FALSE(judge.began(slowWall, 3.4f));
  judge.ended(slowWall, 3.45f);
  EXPECT_TRUE(judge.began(slowWall, 4.0f)) << "free for half a second: a new impact";
  EXPECT_NEAR(ImpactJudge::hitSpeed(hardPillar), 3.0f, 1e-5f);
}

// A collider that goes away while touching does not hold the car in contact for ever.
TEST_F(ImpactJudgeTest, ADestroyedColliderNoLongerCountsAsTouching) {
  ImpactJudge judge;
  const Collision crate = contactWith("Crate", {0, 0, -0.3f});
  EXPECT_TRUE(judge.began(crate, 1.0f));
  engine::core::destroy(GameObject::find("Crate"));
  // Lets the destruction take effect; the judge gets no ended() call for the crate.
  step(1);
  const Collision wall = contactWith("Wall", {0, 0, -0.3f});
  EXPECT_TRUE(judge.began(wall, 2.0f));
}

}  // namespace
