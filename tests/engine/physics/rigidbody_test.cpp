/*
 * Checks how a rigid body moves, sleeps and keeps in line with its transform as the world is
 * stepped. The tests place objects, advance time in fixed steps of 0.02 s (or in frames of 1/60 s
 * for interpolation) and compare the outcome with values worked out by hand. Tolerances leave room
 * for the error of stepwise integration. The order of set-up, steps and reads matters, since some
 * effects must show at once and others after the next step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using engine::core::Vector3;
using engine::physics::ForceMode;
using engine::physics::Rigidbody;

class RigidbodyTest : public parking::testing::PhysicsFixture {
 protected:
  // With gravity and angular drag off, the changes in speed and spin come from what the test
  // itself applies.
  Rigidbody* floating(float mass) {
    auto* b = ball("Ball", {0, 10, 0}, 0.5f, mass);
    auto* rb = b->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0.0f;
    return rb;
  }
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheyShould) {
  struct Case { ForceMode mode; float expected; };  // a push of 10 along x on 2 kg, one 0.02 s step
  // Expected speeds are 0.1, 0.2, 5 and 10 m/s. The first two modes are scaled by the step time,
  // and only Force and Impulse are divided by the mass.
  for (Case c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2.0f}, {ForceMode::VelocityChange, 10.0f}}) {
    restart();
    Rigidbody* rb = floating(2.0f);
    // This step runs before the push, so the pushed step is the only one that can add speed along
    // x.
    fixedSteps(1);
    rb->addForce({10, 0, 0}, c.mode);
    fixedSteps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(RigidbodyTest, AnOffCentrePushAlsoTurnsTheBody) {
  Rigidbody* rb = floating(1.0f);
  fixedSteps(1);
  rb->addForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vector3{0.5f, 0, 0}, ForceMode::Impulse);
  // No step runs between the push and these reads, so an impulse has to show in both velocities
  // immediately.
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
  // The torque is (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), hence a negative spin about y. The bound
  // is loose because the exact value depends on the ball's inertia.
  EXPECT_LT(rb->angularVelocity().y, -0.5f);  // +z pushed at +x yaws anticlockwise seen from above
  float before = rb->angularVelocity().y;
  rb->addTorque({0, 2, 0}, ForceMode::VelocityChange);
  // VelocityChange skips the inertia, so the spin grows by exactly the 2 that was passed in.
  EXPECT_NEAR(rb->angularVelocity().y, before + 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityDragAndTheSpinLimitApply) {
  auto* faller = ball("Faller", {0, 100, 0});
  auto* dragged = ball("Dragged", {5, 100, 0});
  dragged->getComponent<Rigidbody>()->drag = 5.0f;
  auto* spinner = ball("Spinner", {10, 100, 0});
  spinner->getComponent<Rigidbody>()->useGravity = false;
  spinner->getComponent<Rigidbody>()->angularDrag = 0.0f;
  spinner->getComponent<Rigidbody>()->setAngularVelocity({0, 50, 0});
  // 50 steps of 0.02 s make one second, which is why the expected speed below equals g.
  fixedSteps(50);
  EXPECT_NEAR(faller->getComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
  // Adding gravity step by step lands a little off the exact 4.905 m: updating speed before
  // position gives 9.81 * 0.0004 * 1275 = 5.003 m. The tolerance of 0.15 covers that.
  EXPECT_NEAR(faller->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
  // Drag 5 gives a terminal speed of g / 5.
  EXPECT_NEAR(dragged->getComponent<Rigidbody>()->velocity().y, -9.81f / 5.0f, 0.1f);
  // Asked for 50 rad/s with no angular drag, the body can only have come down to 7 through the
  // spin limit.
  EXPECT_NEAR(spinner->getComponent<Rigidbody>()->angularVelocity().magnitude(), 7.0f, 0.1f);
  EXPECT_NEAR(spinner->transform().position().y, 100.0f, 1e-6f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushes) {
  ground();
  auto* pusher = staticBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  auto* rbPusher = pusher->addComponent<Rigidbody>();
  rbPusher->isKinematic = true;
  auto* b = ball("Ball", {0, 0.5f, 0});
  fixedSteps(10);
  for (int i = 0; i < 50; ++i) {
    // The pusher moves 0.04 m per 0.02 s step, which is the 2 m/s expected below. The last pass
    // has i = 49 and so ends at -2 + 1.96 = -0.04. Its front face is 0.5 ahead of its centre and
    // reaches the ball's near side, at x = -0.5, when i = 25.
    pusher->transform().setPosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0});
    fixedSteps(1);
  }
  EXPECT_NEAR(rbPusher->velocity().x, 2.0f, 0.05f);
  EXPECT_NEAR(pusher->transform().position().x, -0.04f, 1e-5f);  // kinematic: never written back
  EXPECT_GT(b->transform().position().x, 0.4f);                   // pushed along
}

TEST_F(RigidbodyTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
  ground();
  auto* b = ball("Ball", {0, 0.5f, 0});
  auto* rb = b->getComponent<Rigidbody>();
  fixedSteps(150);
  EXPECT_TRUE(rb->isSleeping());
  // The impulse must wake the body by itself; the check that follows runs before any further step.
  rb->addForce({0, 5, 0}, ForceMode::Impulse);
  EXPECT_FALSE(rb->isSleeping());
  fixedSteps(5);
  EXPECT_GT(b->transform().position().y, 0.6f);
  rb->sleep();
  EXPECT_TRUE(rb->isSleeping());
  rb->wakeUp();
  EXPECT_FALSE(rb->isSleeping());
}

TEST_F(RigidbodyTest, AStaticColliderThatMovesIsFeltWhereItNowIs) {
  auto* shelf = staticBox("Shelf", {0, 1, 0}, {2, 0.2f, 2});
  auto* b = ball("Ball", {0, 1.6f, 0});
  auto* rb = b->getComponent<Rigidbody>();
  fixedSteps(150);
  ASSERT_TRUE(rb->isSleeping());
  // The shelf has no Rigidbody; only its transform changes, and the next step has to pick that up.
  shelf->transform().setPosition({5, 1, 0});  // pulled away from under the sleeping ball
  fixedSteps(1);
  auto hit = physics().raycast({5, 3, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // The top of the shelf is its centre at 1 plus half its thickness of 0.2.
  EXPECT_NEAR(hit->point.y, 1.1f, 1e-3f);
  fixedSteps(30);
  // The ball can only get this low if losing its support woke it, as a body still asleep would
  // hang at 1.6.
  EXPECT_LT(b->transform().position().y, 0.5f);
}

TEST_F(RigidbodyTest, WithoutCollisionDetectionABodyFallsThrough) {
  ground();
  auto* b = ball("Ball", {0, 3, 0});
  b->getComponent<Rigidbody>()->detectCollisions = false;
  // The ball lies between the ray's start and the ground, so hitting the ground shows that rays
  // pass it as well. No step is run first: the flag must count for queries straight away.
  auto hit = physics().raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
  fixedSteps(60);
  // A ball held up by the ground would rest at 0.5.
  EXPECT_LT(b->transform().position().y, -0.5f);
}

TEST_F(RigidbodyTest, TheCentreOfMassComesFromTheCollidersUntilSet) {
  auto* body = core::GameObject::create("Body");
  auto* rb = body->addComponent<Rigidbody>();
  rb->useGravity = false;
  // Two unit boxes of equal size balance at the mean of their places: (-1 + 2) / 2 = 0.5.
  for (float x : {-1.0f, 2.0f}) {
    auto* part = core::GameObject::create("Part");
    part->transform().setParent(&body->transform(), false);
    part->transform().setLocalPosition({x, 0, 0});
    part->addComponent<physics::BoxCollider>();
  }
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-5f);
  rb->setCenterOfMass({0, -0.25f, 0});
  // The body is unrotated at the origin, so the local and the world centre have the same numbers.
  EXPECT_NEAR(rb->worldCenterOfMass().y, -0.25f, 1e-5f);
  EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-5f);
  fixedSteps(3);
  EXPECT_NEAR(body->transform().position().x, 0.0f, 1e-6f);  // moving it changed nothing else
  rb->resetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, InterpolationShowsPosesBetweenSteps) {
  auto* b = ball("Ball", {0, 0, 0});
  auto* rb = b->getComponent<Rigidbody>();
  rb->useGravity = false;
  rb->interpolation = physics::RigidbodyInterpolation::Interpolate;
  rb->setVelocity({1, 0, 0});
  std::vector<float> shown;
  for (int i = 0; i < 12; ++i) {
    step(1, 1.0f / 60.0f);
    shown.push_back(b->transform().position().x);
  }
  // Steps land at 0.02 s; frames at 1/60 s. The pose shown is behind the physics by less than
  // a step and grows every frame, also in frames without a step.
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]) << i;
  float t = 12.0f / 60.0f;
  // Twelve frames of 1/60 s are 0.2 s, or ten steps at 1 m/s. The body's own position is the
  // simulated one, while the transform holds the pose shown.
  EXPECT_NEAR(rb->position().x, 0.2f, 1e-5f);
  EXPECT_LE(shown.back(), rb->position().x + 1e-6f);
  EXPECT_NEAR(shown.back(), t - 0.02f, 0.0201f);
  b->transform().setPosition({5, 0, 0});  // a move by the game wins over interpolation
  step(2, 1.0f / 60.0f);
  // Fourteen frames come to 0.233 s and hold 11 steps. Ten were done before the move, so a single
  // step adds 0.02 to the 5 set by hand.
  EXPECT_NEAR(rb->position().x, 5.02f, 1e-4f);
}

TEST_F(RigidbodyTest, TheSameInputsGiveTheSameResults) {
  // Each run starts from a restarted world, so nothing of the first pile can affect the second.
  auto run = [this] {
    restart();
    ground();
    std::vector<core::GameObject*> balls;
    for (int i = 0; i < 6; ++i) {
      // Centres are 1.05 apart in height for balls of diameter 1, so none overlap at the start.
      // The sideways offsets make the pile topple, which gives many contacts whose order could
      // influence the result.
      balls.push_back(ball("B", {0.3f * static_cast<float>(i % 2), 0.6f + 1.05f * static_cast<float>(i), 0.1f * static_cast<float>(i)}));
    }
    fixedSteps(120);
    std::vector<float> out;
    for (auto* b : balls) {
      Vector3 p = b->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  std::vector<float> a = run();
  std::vector<float> b = run();
  ASSERT_EQ(a.size(), b.size());
  // Compares bytes instead of using a tolerance: a difference in the last bit of one coordinate is
  // a failure.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

// What an obstacle does once it has been hit and has come to rest: kinematic, colliding with
// nothing, then without its body its collider stays where it lies as a static one.
TEST_F(RigidbodyTest, ABodyTurnedKinematicAndThenRemovedLeavesItsColliderStatic) {
  ground();
  auto* crate = core::GameObject::create("Crate");
  crate->transform().setPosition({0, 0.5f, 0});
  auto* rb = crate->addComponent<Rigidbody>();
  auto* shell = core::GameObject::create("collider");
  // The collider sits on a child, so it belongs to the body of its parent and has to be released
  // when that body goes.
  shell->transform().setParent(&crate->transform(), false);
  auto* box = shell->addComponent<physics::BoxCollider>();
  fixedSteps(20);
  rb->isKinematic = true;
  rb->detectCollisions = false;
  auto* dropped = ball("Dropped", {0, 2, 0});
  // 40 steps are 0.8 s; the fall from 2 to 0.5 takes about 0.55 s.
  fixedSteps(40);
  EXPECT_LT(dropped->transform().position().y, 0.6f);  // it fell through the crate onto the ground
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  // rb must not be used after this; the box is asked for its body instead.
  core::destroy(rb);
  dropped->transform().setPosition({0, 2, 0});
  fixedSteps(60);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // The one body left is the dropped ball's.
  EXPECT_EQ(physics().bodyCount(), 1);
  // The crate's top is at 1.0 and the ball's radius is 0.5.
  EXPECT_NEAR(dropped->transform().position().y, 1.5f, 0.03f);  // now it rests on the crate
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
