/*
 * Checks the collision callbacks that bodies and colliders send during physics steps. Each test
 * drops or places objects, runs a number of fixed steps and then reads what ContactRecorder
 * components noted, or looks at the world after a callback has changed it. A recorder has to be
 * added before the steps run, since it notes only the callbacks it receives.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/recorder.h"

namespace {

using namespace engine;
using engine::core::Vector3;
using parking::testing::ContactRecorder;

class ContactsTest : public parking::testing::PhysicsFixture {};

TEST_F(ContactsTest, DroppedBallEntersStaysAndExitsWithContactData) {
  ground();
  // The local variable hides the fixture's helper of the same name within its own initializer,
  // hence this->.
  auto* ball = this->ball("Ball", {0, 2.5f, 0}, 0.5f, 2.0f);
  auto* rec = ball->addComponent<ContactRecorder>();
  // The fall takes about 0.64 s, or 32 of the 60 steps, which leaves some 28 steps of rest for the
  // stay callbacks counted below.
  fixedSteps(60);  // falls 2 m: hits at about 6.3 m/s and comes to rest
  ASSERT_EQ(rec->count("enter"), 1);
  const auto& enter = rec->first("enter")->collision;
  EXPECT_EQ(rec->first("enter")->other, "Ground");
  ASSERT_GE(enter.contactCount(), 1);
  EXPECT_NEAR(enter.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_NEAR(enter.contacts[0].normal.y, 1.0f, 1e-3f);  // away from the ground, towards the ball
  EXPECT_EQ(&enter.contacts[0].thisCollider->gameObject(), ball);
  EXPECT_NEAR(enter.relativeVelocity.y, -6.3f, 0.4f);    // the ball's velocity minus the ground's
  // The ball has mass 2 and meets the ground at about 6.3 m/s, so some 12.6 is expected; 10 is the
  // lower bound.
  EXPECT_GT(enter.impulse.y, 2.0f * 5.0f);                // about m * v to stop the fall
  EXPECT_EQ(enter.rigidbody, nullptr);                    // the ground is static
  EXPECT_GT(rec->count("stay"), 20);
  EXPECT_EQ(rec->count("exit"), 0);

  // Moving the ball by hand ends the contact, and the exit is reported in the next step with no
  // contact points.
  ball->transform().setPosition({0, 5, 0});
  fixedSteps(1);
  EXPECT_EQ(rec->count("exit"), 1);
  EXPECT_TRUE(rec->entries.back().collision.contacts.empty());
}

// The collider sits on a child of the object with the Rigidbody, and both hear of the contact. The
// ground is told of the collider's object, "Shell", while the rigidbody field names the car's
// body. Its normal points down, as each side gets the normal towards itself.
TEST_F(ContactsTest, BothSidesAndTheBodysObjectHearOfTheContact) {
  auto* groundObj = ground();
  auto* groundRec = groundObj->addComponent<ContactRecorder>();
  auto* car = core::GameObject::create("Car");
  car->transform().setPosition({0, 1, 0});
  car->addComponent<physics::Rigidbody>();
  auto* bodyRec = car->addComponent<ContactRecorder>();
  auto* shell = core::GameObject::create("Shell");
  shell->transform().setParent(&car->transform(), false);
  shell->addComponent<physics::BoxCollider>();
  auto* shellRec = shell->addComponent<ContactRecorder>();
  fixedSteps(40);
  EXPECT_EQ(groundRec->count("enter"), 1);
  EXPECT_EQ(bodyRec->count("enter"), 1);
  EXPECT_EQ(shellRec->count("enter"), 1);
  EXPECT_EQ(groundRec->first("enter")->other, "Shell");
  EXPECT_NEAR(groundRec->first("enter")->collision.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(groundRec->first("enter")->collision.rigidbody, car->getComponent<physics::Rigidbody>());
}

TEST_F(ContactsTest, StaticAndKinematicThingsMakeNoContactsWithEachOther) {
  ground();
  // The lift spans y from -0.1 to 0.9 and so overlaps the ground, whose top is at 0. The ball
  // proves that the lift does report contacts with a dynamic body.
  auto* lift = staticBox("Lift", {0, 0.4f, 0}, {1, 1, 1});
  auto* rb = lift->addComponent<physics::Rigidbody>();
  rb->isKinematic = true;
  auto* rec = lift->addComponent<ContactRecorder>();
  auto* loose = ball("Loose", {0, 2.0f, 0});
  auto* looseRec = loose->addComponent<ContactRecorder>();
  fixedSteps(50);
  EXPECT_EQ(rec->count("enter"), 1);  // only the ball, never the ground
  EXPECT_EQ(rec->first("enter")->other, "Loose");
  EXPECT_EQ(looseRec->count("enter"), 1);
}

// Destroys the other party, then itself, from inside its callback.
class Wrecker : public core::Component {
 public:
  void onCollisionEnter(const physics::Collision& c) override {
    // The other object is destroyed while its contact is still being delivered, which the physics
    // step has to survive.
    core::destroy(c.gameObject);
    core::destroy(&gameObject());
  }
};

TEST_F(ContactsTest, DestroyingInACallbackStopsFurtherCallbacksAndLeavesTheWorldSound) {
  ground();
  auto* a = ball("A", {0, 0.55f, 0});
  a->addComponent<Wrecker>();
  // The raw pointer is of no use once the object is destroyed; the Ref turns false instead and can
  // be tested.
  core::Ref<core::GameObject> refA(a);
  auto* b = ball("B", {3, 0.55f, 0});
  auto* recB = b->addComponent<ContactRecorder>();
  fixedSteps(15);
  EXPECT_FALSE(refA);                   // it destroyed itself (and the ground) on its first contact
  EXPECT_EQ(core::GameObject::find("Ground"), nullptr);
  ASSERT_EQ(recB->count("exit"), 1);    // B lost the ground under it
  // The ground no longer exists when the exit is delivered, so there is no name to record.
  EXPECT_EQ(recB->entries.back().other, "");
  float y = b->transform().position().y;
  fixedSteps(10);
  EXPECT_LT(b->transform().position().y, y - 0.1f);  // and falls
  // B's collider is the one left.
  EXPECT_EQ(physics().colliderCount(), 1);
}

// Deactivates its own object inside the callback.
class Vanisher : public core::Component {
 public:
  void onCollisionEnter(const physics::Collision&) override { gameObject().setActive(false); }
};

TEST_F(ContactsTest, DeactivatingInACallbackTakesTheObjectOutOfThePhysics) {
  ground();
  auto* a = ball("A", {0, 1.0f, 0});
  a->addComponent<Vanisher>();
  fixedSteps(30);
  EXPECT_FALSE(a->activeInHierarchy());
  // The ground has no Rigidbody and is not counted as a body. Activating the object again brings
  // its body back at once, without a step.
  EXPECT_EQ(physics().bodyCount(), 0);
  a->setActive(true);
  EXPECT_EQ(physics().bodyCount(), 1);
}

}  // namespace
