/*
 * Checks how injected input turns into the state that game code reads each frame. Inject calls and
 * feed queue events, step() applies them for the next frame, and the queries then answer for that
 * frame. The state under Input is static, so each test relies on the fixture for a fresh runtime.
 * Much of the checking is about frame edges: what lasts one frame, what is merged within a frame
 * and what waits for the next.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"

namespace {

using engine::core::Vector2;
using engine::core::Vector3;
using engine::input::GamepadButton;
using engine::input::Input;
using engine::input::InputEvent;
using engine::input::KeyCode;
using engine::input::TouchPhase;

class InputTest : public parking::testing::InputFixture {};

// Down and up are true for a single frame, while getKey stays true from the press until the frame
// of the release. In the release frame getKeyUp is true and getKey already false.
TEST_F(InputTest, KeyIsDownHeldAndUpInTheRightFrames) {
  Input::injectKey(KeyCode::Escape, true);
  step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getKey(KeyCode::Escape));
  EXPECT_FALSE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKeyDown());

  step();
  EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::getKey(KeyCode::Escape));

  Input::injectKey(KeyCode::Escape, false);
  step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::getKey(KeyCode::Escape));

  step();
  EXPECT_FALSE(Input::getKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::anyKey());
}

// One key changes at most once per frame, and further changes wait in order. Press, release, press
// injected together therefore show as down, up and down over three steps, so a quick tap is never
// lost.
TEST_F(InputTest, PressAndReleaseWithinOneFrameAreSeenInTwoFrames) {
  Input::injectKey(KeyCode::P, true);
  Input::injectKey(KeyCode::P, false);
  Input::injectKey(KeyCode::P, true);
  step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::P));
  EXPECT_FALSE(Input::getKeyUp(KeyCode::P));
  step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::P));
  EXPECT_FALSE(Input::getKey(KeyCode::P));
  step();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::P));
  // Other keys are not held back by the waiting one.
  Input::injectKey(KeyCode::P, false);
  Input::injectKey(KeyCode::R, true);
  // Changes of different keys share a frame: P's release and R's press both land in this step.
  step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::P));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::R));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  Input::injectMouseButton(1, true, {30, 40});
  step();
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  EXPECT_TRUE(Input::getMouseButton(1));
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
  // The right button does not make a touch.
  EXPECT_EQ(Input::touchCount(), 0);
  Input::injectMouseMove({35, 41});
  // A button event carries its own position, and being later than the move to (35, 41) it decides
  // where the mouse ends up.
  Input::injectMouseButton(1, false, {36, 42});
  step();
  EXPECT_TRUE(Input::getMouseButtonUp(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(36, 42));
  // A button number outside the known ones reads as not pressed.
  EXPECT_FALSE(Input::getMouseButton(7));
}

// The left button drives a touch with finger id 0 through Began, Moved, Stationary and Ended. The
// delta is the change since the last frame: (100, 100) to (110, 95) gives (10, -5).
TEST_F(InputTest, MouseActsAsTheFirstTouch) {
  Input::injectMouseButton(0, true, {100, 100});
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2());

  Input::injectMouseMove({110, 95});
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(10, -5));
  EXPECT_FLOAT_EQ(Input::getTouch(0).deltaTime, 1.0f / 60.0f);

  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2());

  Input::injectMouseButton(0, false, {120, 95});
  // The ended touch stays listed for this one frame, at the release position, so that game code
  // can see the lift; it is gone after the next step.
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::getTouch(0).position, Vector2(120, 95));
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A mouse touch and a finger may not act together. The finger's arrival cancels the mouse touch,
// which is still listed with id 0 for that frame, so the finger has to take another id.
TEST_F(InputTest, RealTouchCancelsTheMouseTouchAndKeepsItAway) {
  Input::injectMouseButton(0, true, {10, 10});
  step();
  ASSERT_EQ(Input::touchCount(), 1);

  Input::injectTouch(501, {300, 200}, TouchPhase::Began);
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
  EXPECT_NE(Input::getTouch(1).fingerId, 0) << "no two touches of one frame share a finger id";
  EXPECT_TRUE(Input::touchScreenSeen());

  // While a finger is down, new mouse presses make no touch.
  Input::injectMouseButton(0, false, {10, 10});
  step();
  Input::injectMouseButton(0, true, {10, 10});
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).position, Vector2(300, 200));
}

// Injected ids such as 9001 are mapped to the lowest free small number. The list is ordered by
// when the touches began, not by id: after the first finger lifts, id 1 stands before the new
// finger with id 0.
TEST_F(InputTest, FingersGetSmallReusedIdsInTheOrderTheyBegan) {
  Input::injectTouch(9001, {1, 1}, TouchPhase::Began);
  Input::injectTouch(9002, {2, 2}, TouchPhase::Began);
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 0);
  EXPECT_EQ(Input::getTouch(1).fingerId, 1);

  Input::injectTouch(9001, {1, 1}, TouchPhase::Ended);
  // Id 0 is still in use in this frame by the Ended touch, so the next finger begins one frame
  // later.
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  Input::injectTouch(9003, {3, 3}, TouchPhase::Began);
  step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::getTouch(0).fingerId, 1);
  EXPECT_EQ(Input::getTouch(1).fingerId, 0) << "the lifted finger's id is free again";
  EXPECT_EQ(Input::getTouch(1).position, Vector2(3, 3));
}

TEST_F(InputTest, TouchPhasesAndMovement) {
  Input::injectTouch(4, {100, 50}, TouchPhase::Began);
  Input::injectTouch(4, {104, 50}, TouchPhase::Moved);  // within the frame it began
  Input::injectTouch(4, {104, 50}, TouchPhase::Ended);  // waits for the next frame
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::getTouch(0).position, Vector2(104, 50));
  // A move in the frame of the Began shifts the position but gives no delta, as there is no
  // earlier frame to measure from.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2());
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  step();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::injectTouch(5, {0, 0}, TouchPhase::Began);
  step();
  Input::injectTouch(5, {3, 4}, TouchPhase::Moved);
  Input::injectTouch(5, {6, 8}, TouchPhase::Moved);
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
  // Two moves in one frame add up: (0, 0) to (3, 4) to (6, 8) is reported as one delta of (6, 8).
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(6, 8)) << "all movement of the frame";
  Input::injectTouch(5, {10, 8}, TouchPhase::Ended);
  step();
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  // The Ended event's position counts as movement too: x goes from 6 to 10.
  EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(4, 0));
}

// Held keys and mouse buttons get an ordinary release frame, so code waiting for getKeyUp still
// runs. The touch ends as Canceled and not Ended, so it is not taken for a deliberate lift.
TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
  Input::injectKey(KeyCode::W, true);
  Input::injectMouseButton(0, true, {5, 5});
  Input::injectGamepadButton(GamepadButton::South, true);
  step();
  InputEvent lost;
  lost.type = InputEvent::Type::FocusLost;
  Input::feed(lost);
  step();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::getKey(KeyCode::W));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The E and Q keys tilt x towards 0.6 and -0.6 over several frames. After one frame x must still
// be under half of that, and one second is enough to arrive within 1e-3, even when going from one
// side to the other.
TEST_F(InputTest, AccelerationFromTheSensorAndFromTiltKeys) {
  step();
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "lying flat without a sensor";

  Input::injectKey(KeyCode::E, true);
  step();
  float first = Input::acceleration().x;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.3f) << "eased in, not at once";
  runFor(1.0f);
  EXPECT_NEAR(Input::acceleration().x, 0.6f, 1e-3f);

  Input::injectKey(KeyCode::E, false);
  Input::injectKey(KeyCode::Q, true);
  runFor(1.0f);
  EXPECT_NEAR(Input::acceleration().x, -0.6f, 1e-3f);

  Input::injectKey(KeyCode::Q, false);
  Input::injectAcceleration({0.25f, -0.5f, -0.8f});
  // With Q released, this second lets the key tilt fade until x is the sensor's own value.
  runFor(1.0f);
  Vector3 a = Input::acceleration();
  EXPECT_NEAR(a.x, 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(a.y, -0.5f);
  EXPECT_FLOAT_EQ(a.z, -0.8f);
}

// A is already applied as held when the runtime restarts, while B is still queued. Both must be
// dropped, or input from one run would leak into the next.
TEST_F(InputTest, ANewRuntimeForgetsStateAndQueuedEvents) {
  Input::injectKey(KeyCode::A, true);
  step();
  Input::injectKey(KeyCode::B, true);
  restart();
  step();
  EXPECT_FALSE(Input::getKey(KeyCode::A));
  EXPECT_FALSE(Input::getKey(KeyCode::B));
}

}  // namespace
