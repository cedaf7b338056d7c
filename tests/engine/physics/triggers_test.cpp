/*
 * Checks which trigger events are sent, to whom and how often, as bodies move through zones that
 * do not block them. Recorders are added to the objects under test before the steps that matter,
 * then queried for counts and names. Kinematic movers are placed by hand before each step, so the
 * moments of overlap can be worked out from the sizes.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/recorder.h"

namespace {

using namespace engine;
using engine::core::Vector3;
using parking::testing::ContactRecorder;

class TriggersTest : public parking::testing::PhysicsFixture {
 protected:
  core::GameObject* zone(Vector3 at) {
    auto* z = staticBox("Zone", at, {2, 2, 2});
    // The box is solid until this call, so it has to come before the first step.
    z->getComponent<physics::BoxCollider>()->setTrigger(true);
    return z;
  }
  // A kinematic box moved by hand through the world.
  core::GameObject* mover(Vector3 at) {
    auto* m = staticBox("Mover", at, {0.5f, 0.5f, 0.5f});
    m->addComponent<physics::Rigidbody>()->isKinematic = true;
    return m;
  }
};

TEST_F(TriggersTest, ABodyPassingThroughEntersStaysAndExits) {
  auto* z = zone({0, 0, 0});
  auto* zoneRec = z->addComponent<ContactRecorder>();
  auto* m = mover({-3, 0, 0});
  auto* moverRec = m->addComponent<ContactRecorder>();
  for (int i = 0; i <= 60; ++i) {
    // The boxes reach 0.25 and 1 from their centres, so they overlap while x is within 1.25 of
    // zero. At 0.1 per step that is about 25 steps: one enter, then stays, well over the 15 asked
    // for.
    m->transform().setPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
    fixedSteps(1);
  }
  EXPECT_EQ(zoneRec->count("trigger enter"), 1);
  EXPECT_EQ(zoneRec->count("trigger exit"), 1);
  EXPECT_GT(zoneRec->count("trigger stay"), 15);
  EXPECT_EQ(zoneRec->first("trigger enter")->other, "Mover");
  EXPECT_EQ(moverRec->count("trigger enter"), 1);
  EXPECT_EQ(moverRec->first("trigger enter")->other, "Zone");
  EXPECT_EQ(zoneRec->count("enter"), 0);  // a trigger never collides
}

TEST_F(TriggersTest, SolidBodiesFallThroughTriggers) {
  zone({0, 0, 0});
  auto* b = ball("Ball", {0, 2, 0});
  auto* rec = b->addComponent<ContactRecorder>();
  fixedSteps(50);
  // The ball leaves the zone once its centre is below -1 - 0.5 = -1.5, so at -2 the exit must have
  // been sent.
  EXPECT_LT(b->transform().position().y, -2.0f);
  EXPECT_EQ(rec->count("trigger enter"), 1);
  EXPECT_EQ(rec->count("trigger exit"), 1);
}

TEST_F(TriggersTest, NoEventsWithoutABodyOnEitherSide) {
  auto* z = zone({0, 0, 0});
  auto* rec = z->addComponent<ContactRecorder>();
  // The wall covers x from 0 to 1 and so overlaps the zone, but neither object has a Rigidbody.
  staticBox("Wall", {0.5f, 0, 0}, {1, 1, 1});
  fixedSteps(5);
  EXPECT_TRUE(rec->entries.empty());
}

TEST_F(TriggersTest, ATriggerThatFollowsABodyReportsWhatItSweepsOver) {
  auto* m = mover({-3, 0, 0});
  auto* sensor = core::GameObject::create("Sensor");
  sensor->transform().setParent(&m->transform(), false);
  auto* box = sensor->addComponent<physics::BoxCollider>();
  box->setTrigger(true);
  box->setSize({1, 1, 1});
  auto* rec = sensor->addComponent<ContactRecorder>();
  auto* moverRec = m->addComponent<ContactRecorder>();
  staticBox("Post", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  for (int i = 0; i <= 60; ++i) {
    m->transform().setPosition({-3.0f + 0.1f * static_cast<float>(i), 0, 0});
    fixedSteps(1);
  }
  // The sensor also surrounds the mover's own box. A count of one, with the post as the other
  // side, shows that colliders of the same body do not report each other.
  EXPECT_EQ(rec->count("trigger enter"), 1);
  EXPECT_EQ(rec->count("trigger exit"), 1);
  EXPECT_EQ(moverRec->count("trigger enter"), 1);  // the body's object hears of its trigger too
  EXPECT_EQ(rec->first("trigger enter")->other, "Post");
}

TEST_F(TriggersTest, ShapeAndTriggerChangesTakeEffectFromTheNextStep) {
  auto* floor = staticBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
  auto* b = ball("Ball", {0, 0.5f, 0});
  fixedSteps(30);
  ASSERT_NEAR(b->transform().position().y, 0.5f, 0.02f);
  auto* box = floor->getComponent<physics::BoxCollider>();
  box->setSize({4, 1.4f, 4});  // the floor grows 0.2 m upwards (and downwards): the ball is lifted
  fixedSteps(30);
  // The floor's centre stays at -0.5 and its half height becomes 0.7, so the top is at 0.2 and the
  // ball's centre 0.5 above that.
  EXPECT_NEAR(b->transform().position().y, 0.7f, 0.03f);
  box->setTrigger(true);
  // Added before the next step, so that the enter event of the ball already lying there is
  // recorded.
  auto* rec = floor->addComponent<ContactRecorder>();
  fixedSteps(1);
  // One step of free fall gives 9.81 * 0.02 = 0.196 m/s, so support must have ended in that very
  // step.
  EXPECT_LT(b->getComponent<physics::Rigidbody>()->velocity().y, -0.1f);
  fixedSteps(30);
  EXPECT_LT(b->transform().position().y, -1.0f);
  EXPECT_EQ(rec->count("trigger enter"), 1);
}

}  // namespace
