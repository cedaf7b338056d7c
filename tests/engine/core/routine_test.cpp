/*
 * Checks when suspended routines resume and what ends them. The Owner component offers one small
 * coroutine for each kind of wait, and they write to its log as they pass each point. A test
 * starts them, moves the world on by frames or seconds, and reads the log to see how far they got.
 * Starting a routine runs it at once to its first wait, so the first entries appear before any
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::core;
using parking::testing::WorldFixture;

class Owner : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine timed() {
    log.push_back("begin");
    co_await waitSeconds(1.0f);
    log.push_back("after 1s");
  }
  Routine frames() {
    log.push_back("f0");
    co_await nextFrame();
    log.push_back("f1");
    co_await endOfFrame();
    log.push_back("end1");
    // Asked for during the end of a frame, so it resumes at the end of the following frame, not in
    // the same one.
    co_await endOfFrame();
    log.push_back("end2");
  }
  Routine waitFlag() {
    // The condition reads a member through this, so the component has to outlive the wait.
    co_await until([this] { return flag; });
    log.push_back("flag");
  }
  Routine child() {
    log.push_back("child");
    co_await waitSeconds(0.5f);
    log.push_back("child done");
  }
  Routine parent() {
    // The child runs at once to its own wait, and the parent goes on only when the child has
    // finished.
    co_await child();
    log.push_back("parent after child");
  }
  Routine forever() {
    for (;;) {
      co_await nextFrame();
      log.push_back("tick");
    }
  }
};

class RoutineTest : public WorldFixture {
 protected:
  Owner* owner() {
    // Made on first use and then reused, so all calls within a test share one component and one
    // log.
    if (!owner_) owner_ = GameObject::create("owner")->addComponent<Owner>();
    return owner_;
  }
  Owner* owner_ = nullptr;
};

TEST_F(RoutineTest, TimedWaitFollowsScaledTimeAndHoldsAtScaleZero) {
  owner()->startRoutine(owner()->timed());
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"begin"}));  // runs at once up to the wait
  runFor(0.5f);
  Time::setTimeScale(0.0f);
  runFor(5.0f);
  EXPECT_EQ(owner()->log.size(), 1u);
  Time::setTimeScale(1.0f);
  // Waited so far: 0.5 s, nothing while the scale was zero, and now 0.45 s. That is 0.95 s, just
  // short of the second; the next 0.1 s passes it.
  runFor(0.45f);
  EXPECT_EQ(owner()->log.size(), 1u);
  runFor(0.1f);
  EXPECT_EQ(owner()->log.back(), "after 1s");
}

TEST_F(RoutineTest, FrameWaitsResumeInTheirPhase) {
  owner()->startRoutine(owner()->frames());
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"f0"}));
  step();
  // next frame's updates, then that frame's end
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"f0", "f1", "end1"}));
  step();
  EXPECT_EQ(owner()->log.back(), "end2");
}

TEST_F(RoutineTest, ConditionAndChildRoutines) {
  owner()->startRoutine(owner()->waitFlag());
  owner()->startRoutine(owner()->parent());
  step(3);
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"child"}));
  owner()->flag = true;
  runFor(0.5f);
  // The flag is already true at the next check, while the child still has part of its half second
  // to wait, hence this order.
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"child", "flag", "child done", "parent after child"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
  owner()->startRoutine(owner()->forever());
  step(2);
  // Starting only reaches the first wait, so two frames give two ticks.
  EXPECT_EQ(owner()->log.size(), 2u);
  owner()->gameObject().setActive(false);
  step(2);
  owner()->gameObject().setActive(true);
  step(2);
  EXPECT_EQ(owner()->log.size(), 2u);  // deactivation ended it for good
  // Reactivation does not bring the old routine back, but a new one can be started on the same
  // owner.
  RoutineId id = owner()->startRoutine(owner()->forever());
  step();
  EXPECT_TRUE(world().routines().isRunning(id));
  // Destruction happens during the next step, after which only the id may be used, not the owner.
  destroy(&owner()->gameObject());
  step();
  EXPECT_FALSE(world().routines().isRunning(id));
  EXPECT_EQ(world().routines().count(), 0u);
}

TEST_F(RoutineTest, StopEndsOneRoutine) {
  RoutineId a = owner()->startRoutine(owner()->forever());
  RoutineId b = owner()->startRoutine(owner()->timed());
  owner()->stopRoutine(a);
  runFor(1.1f);
  EXPECT_FALSE(world().routines().isRunning(a));
  // No "tick" appears, because a was stopped before its first frame.
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"begin", "after 1s"}));
  EXPECT_FALSE(world().routines().isRunning(b));
}

}  // namespace
