/*
 * Checks how touches and tilt become steering, pedals, gear changes and camera moves, and how the
 * on-screen controls are laid out, shown and hidden. The fixture puts a car, a camera rig and five
 * buttons in the scene; a test then injects touches, steps frames and reads the controller's
 * fields, the drivetrain or the rig. Settings such as mirroring and control size are stored before
 * makeController(), which adds the controller and runs its first frame. A derived fixture adds
 * three camera buttons for the tests of showing, hiding and view switching.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"
#include "engine/vehicle/drivetrain.h"
#include "game/ui/hud_element.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::Vector2;
using engine::input::TouchPhase;
using game::data::IO;
using game::vehicle::CameraController;
using game::vehicle::MobileCarController;

// At 1920 x 1080 (size multiplier 2.15) the wheel is 516 pixels wide, 53.75 from the corner.
constexpr Vector2 kWheelCentre{311.75f, 311.75f};
// Touch positions in pixels from the bottom left corner of the screen, so a larger y is higher up.
constexpr Vector2 kThrottleAt{1800, 150};
constexpr Vector2 kBrakeAt{1650, 150};
constexpr Vector2 kReverseAt{1800, 350};
constexpr Vector2 kLeftAt{1400, 150};
constexpr Vector2 kRightAt{1550, 150};

class MobileCarControllerTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    ground();
  }

  // Input type 0 steers with the wheel, 1 by tilting and 2 with the arrow buttons. The type is
  // stored before the controller is added. With `show` false the controls stay disabled until the
  // test calls hudVisibility().
  MobileCarController* makeController(int inputType, bool show = true) {
    IO::Settings::setInputHud(inputType);
    car = makeCar();
    drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
    rig = engine::core::GameObject::create("cam")->addComponent<CameraController>();
    mc = car->addComponent<MobileCarController>();
    mc->throttleButton.texture = screenButton("throttle", kThrottleAt);
    mc->brakeButton.texture = screenButton("brake", kBrakeAt);
    mc->reverseButton.texture = screenButton("reverse", kReverseAt);
    mc->steerArrowLeft.texture = screenButton("left", kLeftAt);
    mc->steerArrowRight.texture = screenButton("right", kRightAt);
    mc->cam = rig;
    // The first frame runs with the buttons and the rig already assigned, and before the controls
    // are shown.
    step(1);
    if (show) mc->hudVisibility(true, false);
    return mc;
  }

  // A point `radius` pixels from the wheel's centre at `bearing` degrees clockwise from up.
  static Vector2 onCircle(float bearing, float radius = 100.0f) {
    // Sine goes to x and cosine to y because the bearing starts at up and runs clockwise: 90
    // degrees gives (radius, 0), to the right.
    float rad = bearing * 3.14159265f / 180.0f;
    return {radius * std::sin(rad), radius * std::cos(rad)};
  }
  // Sweeps finger 0 clockwise in steps of 10 degrees from `from` to `to` (bearings).
  void sweep(float from, float to) {
    // The small margin keeps the last step when the sum of tens rounds to just above `to`. `from`
    // itself is also a move, so a sweep starts one step past the previous finger position.
    for (float b = from; b <= to + 1e-3f; b += 10.0f) moveFinger(onCircle(b));
  }

  // Moves finger 0 of the wheel and runs the frame that sees it.
  void moveFinger(Vector2 offset, TouchPhase phase = TouchPhase::Moved, int finger = 0) {
    // One position per frame, since the wheel turns by the difference between the finger's angles
    // in successive frames.
    touch(finger, kWheelCentre + offset, phase);
    step(1);
  }

  // Holds a pedal (finger 1) from the next frame on.
  void hold(Vector2 pedal, int finger = 1) { touch(finger, pedal, TouchPhase::Began); }

  engine::core::GameObject* car = nullptr;
  engine::vehicle::Drivetrain* drivetrain = nullptr;
  CameraController* rig = nullptr;
  MobileCarController* mc = nullptr;
};

TEST_F(MobileCarControllerTest, AFingerInsideTheTouchAreaGrabsAndTurnsTheWheelByAngleDifferences) {
  makeController(0);
  EXPECT_EQ(mc->wheelCenter, kWheelCentre);
  moveFinger(onCircle(5.0f), TouchPhase::Began);
  ASSERT_TRUE(mc->wheelBeingHeld);
  EXPECT_EQ(mc->wheelTouchId, 0);
  // Grabbing only stores the finger's angle as the reference; the wheel does not jump to it.
  EXPECT_NEAR(mc->wheelTempAngle, 5.0f, 1e-3f);
  // Clockwise down the right half...
  sweep(15.0f, 175.0f);
  // From 5 to 175 degrees is 170, and clockwise counts as negative on the wheel.
  EXPECT_NEAR(mc->wheelAngle, -170.0f, 1e-2f);
  step(1);  // the car reads the wheel before the frame's touches turn it
  EXPECT_NEAR(mc->steerInput, 170.0f / 500.0f, 1e-4f);  // clockwise steers right
  // ...and on up the left half, where the finger's angle from up shrinks again.
  moveFinger(onCircle(185.0f));  // the bottom crossing itself counts for nothing
  // At 175 and at 185 the finger is equally far from up, 175 degrees, so the difference is zero.
  EXPECT_NEAR(mc->wheelAngle, -170.0f, 1e-2f);
  float before = mc->wheelAngle;
  for (float b = 195.0f; b <= 355.0f; b += 10.0f) {
    moveFinger(onCircle(b));
    EXPECT_LT(mc->wheelAngle, before) << b;
    before = mc->wheelAngle;
  }
  // The left half adds another 170 degrees, from 185 to 355.
  EXPECT_NEAR(mc->wheelAngle, -340.0f, 1e-2f);
  // Anticlockwise turns it back.
  moveFinger(onCircle(325.0f));
  // Back from 355 to 325 is 30 degrees anticlockwise: -340 + 30 = -310.
  EXPECT_NEAR(mc->wheelAngle, -310.0f, 1e-2f);
  moveFinger(onCircle(325.0f), TouchPhase::Ended);
  EXPECT_FALSE(mc->wheelBeingHeld);
  EXPECT_EQ(mc->wheelTouchId, -1);
}

TEST_F(MobileCarControllerTest, ATouchOutsideTheTouchAreaDoesNotGrabTheWheel) {
  makeController(0);
  touch(0, {1000, 500}, TouchPhase::Began);
  step(1);
  EXPECT_FALSE(mc->wheelBeingHeld);
  EXPECT_EQ(mc->wheelTouchId, -1);
}

TEST_F(MobileCarControllerTest, TheWheelStopsAtItsMaximumAngle) {
  makeController(0);
  moveFinger(onCircle(5.0f), TouchPhase::Began);
  // One such sweep from 5 degrees turns the wheel by 340, as the test above shows, so repeating it
  // runs into the stop at 500.
  for (int turn = 0; turn < 3; ++turn) sweep(15.0f, 355.0f);
  EXPECT_FLOAT_EQ(mc->wheelAngle, -500.0f);
  EXPECT_FLOAT_EQ(mc->wheelAngleConverted, 1.0f);
  // Anticlockwise it leaves the stop at once.
  moveFinger(onCircle(335.0f));
  // From 355 back to 335 is 20 degrees, taken from the stop itself: what was turned beyond 500 is
  // not stored up and need not be unwound first.
  EXPECT_NEAR(mc->wheelAngle, -480.0f, 1e-2f);
}

TEST_F(MobileCarControllerTest, NearTheCentreTheWheelHoldsButTheReferenceAngleFollowsTheFinger) {
  makeController(0);
  moveFinger({0, 100}, TouchPhase::Began);
  moveFinger({10, -10});  // within 20 pixels, at 135 degrees
  EXPECT_FLOAT_EQ(mc->wheelAngle, 0.0f);
  // The wheel ignores this move, but the reference must still be updated. If it stayed at 0, the
  // next move outside the circle would turn the wheel by 135 degrees at once.
  EXPECT_NEAR(mc->wheelTempAngle, 135.0f, 1e-3f);
  moveFinger({100, -100});  // out again on the same bearing: no jump
  EXPECT_NEAR(mc->wheelAngle, 0.0f, 1e-3f);
  moveFinger({100, 0});
  // From 135 to 90 degrees is 45 anticlockwise, which is positive.
  EXPECT_NEAR(mc->wheelAngle, 45.0f, 1e-3f);
}

TEST_F(MobileCarControllerTest, AReleasedWheelReturnsToTheCentreInOneSecond) {
  makeController(0);
  // Set by hand with no finger on the wheel, so the return starts with the next frame.
  mc->wheelAngle = 500.0f;
  step(59);
  // The return is linear: after 59 of 60 frames one sixtieth of the 500 degrees is left, about
  // 8.33.
  EXPECT_NEAR(mc->wheelAngle, 500.0f / 60.0f, 1e-2f);
  step(1);
  EXPECT_NEAR(mc->wheelAngle, 0.0f, 1e-3f);
  step(1);
  // One more frame removes any rounding remainder, so the wheel rests at exactly zero and does not
  // swing past it.
  EXPECT_FLOAT_EQ(mc->wheelAngle, 0.0f);
}

TEST_F(MobileCarControllerTest, OnlyFingersThatDoNotHoldTheWheelSpinTheCamera) {
  makeController(0);
  moveFinger({0, 100}, TouchPhase::Began);
  // The wheel's finger wanders into the spin area (the top-centre band) and moves there.
  for (Vector2 at : {Vector2{400, 400}, {600, 600}, {650, 600}, {660, 620}}) moveFinger(at);
  ASSERT_TRUE(mc->wheelBeingHeld);
  EXPECT_EQ(rig->yawAngle, 0.0f);
  touch(1, {960, 900}, TouchPhase::Began);
  // The first frame only sets where the finger is; the camera turns from the next move on, one
  // degree per pixel here.
  step(1);
  touch(1, {970, 900}, TouchPhase::Moved);
  step(1);
  EXPECT_FLOAT_EQ(rig->yawAngle, 10.0f);
  touch(1, {1010, 900}, TouchPhase::Moved);  // 40 pixels in one frame count as 15
  step(1);
  // The capped move adds 15 to the 10 degrees already turned.
  EXPECT_FLOAT_EQ(rig->yawAngle, 25.0f);
}

TEST_F(MobileCarControllerTest, MirroredControlsPutTheWheelInTheBottomRightCorner) {
  IO::Settings::setMirrorHud(1);
  makeController(0);
  EXPECT_FLOAT_EQ(mc->steeringWheel.cornerOffset.x, 1920.0f - 516.0f - 53.75f);
  EXPECT_FLOAT_EQ(mc->steeringWheel.cornerOffset.y, 53.75f);
  // This rectangle counts y from the top, 1080 - 53.75 - 516 = 510.25, whereas the centre below
  // counts it from the bottom, 53.75 + 258 = 311.75.
  EXPECT_EQ(mc->wheelPosition, engine::core::Rect(1350.25f, 510.25f, 516.0f, 516.0f));
  EXPECT_EQ(mc->wheelCenter, Vector2(1608.25f, 311.75f));
}

TEST_F(MobileCarControllerTest, SizesFollowTheSizeStepsAndButtonsTakeThemAfterOneSecond) {
  struct Case { int step; float wheel; float button; };
  // Each step is worth 12 pixels, for example 516 - 8 * 12 = 420 for the wheel. The button step is
  // limited to 6 either way, so -8 gives 240 - 72 = 168 and 8 gives the same 312 as 6.
  for (Case k : {Case{-8, 420.0f, 240.0f - 72.0f}, {0, 516.0f, 240.0f}, {6, 588.0f, 312.0f}, {8, 612.0f, 312.0f}}) {
    IO::Settings::setControlWheelSize(k.step);
    IO::Settings::setControlButtonSize(k.step);  // stored within -6..6
    EXPECT_FLOAT_EQ(MobileCarController::wheelSide(), k.wheel) << k.step;
    EXPECT_FLOAT_EQ(MobileCarController::buttonSide(), k.button) << k.step;
  }
  IO::Settings::setControlWheelSize(-8);
  IO::Settings::setControlButtonSize(-6);
  makeController(2);
  EXPECT_FLOAT_EQ(mc->steeringWheel.size, 0.0f);  // no wheel in arrow mode
  // The buttons keep their initial width at first and take the size from the settings within the
  // next second.
  EXPECT_FLOAT_EQ(mc->throttleButton.texture->pixelInset.width, 100.0f);
  runFor(1.0f);
  for (auto* b : {&mc->throttleButton, &mc->brakeButton, &mc->reverseButton, &mc->steerArrowLeft, &mc->steerArrowRight}) {
    // The inset is centred on the button's position: half of 168 to each side.
    EXPECT_EQ(b->texture->pixelInset, engine::core::Rect(-84.0f, -84.0f, 168.0f, 168.0f));
  }
}

TEST_F(MobileCarControllerTest, TiltSteersBeyondADeadZoneWithACurve) {
  makeController(1);
  EXPECT_FALSE(mc->steerArrowLeft.texture);  // tilt has no arrows
  EXPECT_FALSE(mc->steerArrowRight.texture);
  struct Case { float x; float steer; };
  // Beyond the dead zone the values fit 2.5 * |x|^1.5 with the sign of x, and |x| is limited to 1.
  // So 0.5 gives 2.5 * 0.3536 = 0.8839, and 3.0 gives the full 2.5.
  for (Case k : {Case{0.02f, 0.0f}, {-0.02f, 0.0f}, {0.5f, 0.8839f}, {-0.5f, -0.8839f}, {0.8f, 1.7889f}, {3.0f, 2.5f}}) {
    engine::input::Input::injectAcceleration({k.x, 0.0f, -1.0f});
    step(1);
    EXPECT_NEAR(mc->steerInput, k.steer, 1e-4f) << k.x;
  }
  runFor(1.0f);
  EXPECT_FLOAT_EQ(mc->steering(), 1.0f);  // the car limits what it applies
  mc->hudVisibility(false, false);
  step(1);
  // The device is still tilted by the last case, so the zero comes from hiding the controls.
  EXPECT_FLOAT_EQ(mc->steerInput, 0.0f);
}

TEST_F(MobileCarControllerTest, ArrowButtonsSteerFullyAndTheRightOneWins) {
  makeController(2);
  ASSERT_TRUE(mc->steerArrowLeft.texture);
  hold(kLeftAt, 1);
  step(1);
  EXPECT_FLOAT_EQ(mc->steerInput, -1.0f);
  // The left arrow is still held, so both are down when the right one takes over.
  hold(kRightAt, 2);
  step(1);
  EXPECT_FLOAT_EQ(mc->steerInput, 1.0f);
  touch(1, kLeftAt, TouchPhase::Ended);
  touch(2, kRightAt, TouchPhase::Ended);
  step(2);
  EXPECT_FLOAT_EQ(mc->steerInput, 0.0f);
}

TEST_F(MobileCarControllerTest, ThrottleWhileRollingBackBrakesThenShiftsUpGearByGear) {
  makeController(0);
  runFor(1.0f);
  // Gear 0 is reverse, 1 is neutral and 2 is the first forward gear.
  drivetrain->setGear(0);
  car->getComponent<engine::physics::Rigidbody>()->setVelocity({0, 0, -3.0f});
  hold(kThrottleAt);
  step(1);
  EXPECT_FLOAT_EQ(mc->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(mc->throttleInput, 0.0f);
  std::vector<int> gears{0};
  // Runs until the car is in the forward gear with the throttle open; the frame limit ends the
  // loop if that never happens, and the checks after it then fail.
  for (int frame = 0; frame < 300 && !(drivetrain->gear() == 2 && mc->throttleInput > 0.0f); ++frame) {
    step(1);
    // While the car still rolls back in reverse, the throttle pedal has to keep acting as a brake.
    if (drivetrain->speed() > 1.0f && drivetrain->gear() == 0) {
      EXPECT_FLOAT_EQ(mc->brakeInput, 1.0f);
    }
    if (mc->throttleInput > 0.0f) {
      EXPECT_EQ(drivetrain->gear(), 2);
    }
    // Records changes only, so the list shows the path through the gears and not the time spent in
    // each. A jump from 0 straight to 2 would leave out the 1.
    if (drivetrain->gear() != gears.back()) gears.push_back(drivetrain->gear());
  }
  EXPECT_EQ(gears, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(mc->throttleInput, 1.0f);
}

TEST_F(MobileCarControllerTest, ReverseWhileRollingForwardBrakesThenShiftsDownToReverse) {
  makeController(0);
  runFor(1.0f);
  drivetrain->setGear(2);
  car->getComponent<engine::physics::Rigidbody>()->setVelocity({0, 0, 3.0f});
  hold(kReverseAt);
  step(1);
  EXPECT_FLOAT_EQ(mc->brakeInput, 1.0f);
  std::vector<int> gears{2};
  for (int frame = 0; frame < 300 && !(drivetrain->gear() == 0 && mc->throttleInput > 0.0f); ++frame) {
    step(1);
    // No drive may reach the wheels before reverse is in; otherwise the pedal would push the car
    // further forward.
    if (mc->throttleInput > 0.0f) {
      EXPECT_EQ(drivetrain->gear(), 0);
    }
    if (drivetrain->gear() != gears.back()) gears.push_back(drivetrain->gear());
  }
  EXPECT_EQ(gears, (std::vector<int>{2, 1, 0}));
  EXPECT_FLOAT_EQ(mc->throttleInput, 1.0f);
}

TEST_F(MobileCarControllerTest, BothPedalsAtStandstillInNeutralLeaveTheGear) {
  makeController(0);
  runFor(1.0f);
  ASSERT_EQ(drivetrain->gear(), 1);
  hold(kThrottleAt, 1);
  hold(kReverseAt, 2);
  runFor(1.0f);
  // The two pedals ask for opposite directions and cancel out: the controller does not even aim
  // for another gear, and no throttle is applied.
  EXPECT_EQ(mc->targetGear, 1);
  EXPECT_EQ(drivetrain->gear(), 1);
  EXPECT_FLOAT_EQ(mc->throttleInput, 0.0f);
}

TEST_F(MobileCarControllerTest, HiddenControlsIgnoreTouches) {
  makeController(0, false);
  hold(kBrakeAt);
  moveFinger({0, 100}, TouchPhase::Began);
  EXPECT_FLOAT_EQ(mc->brakeInput, 0.0f);
  EXPECT_FALSE(mc->wheelBeingHeld);
  mc->hudVisibility(true, false);
  step(1);
  // The brake finger has been down since before the controls appeared, and it counts without a new
  // touch.
  EXPECT_FLOAT_EQ(mc->brakeInput, 1.0f);
}

class MobileHudTest : public MobileCarControllerTest {
 protected:
  game::ui::HudElement* hudButton(const char* name, float x) {
    auto* go = engine::core::GameObject::create(name);
    go->transform().setLocalScale({0.0f, 0.0f, 1.0f});
    go->addComponent<engine::gui::ScreenTexture>();
    auto* element = go->addComponent<game::ui::HudElement>();
    // Both resolutions get the same texture, so the test does not depend on which one is chosen.
    element->texture.LD = element->texture.HD = engine::render::Texture::solid(64, 64, engine::core::Color::white());
    element->position.x = x;
    element->position.y = 0.9f;
    element->position.outsideFactor = 0.2f;
    element->position.blendMode = game::ui::HudElement::PositionProp::BlendMode::DefaultOutside;
    return element;
  }
  // Call this after makeController(0, false) and before hudVisibility(), so that the camera
  // buttons exist when the controls are shown.
  void addCameraButtons() {
    mc->camFar = hudButton("camFar", 0.8f);
    mc->camTop = hudButton("camTop", 0.85f);
    mc->camNear = hudButton("camNear", 0.9f);
    step(1);
  }
};

TEST_F(MobileHudTest, ShowingTintsTheButtonsSlidesTheCameraButtonsAndEnablesTheControls) {
  makeController(0, false);
  addCameraButtons();
  mc->hudVisibility(true, false);
  for (auto* b : {&mc->throttleButton, &mc->brakeButton, &mc->reverseButton}) {
    EXPECT_EQ(b->texture->color, engine::core::Color(0.5f, 0.5f, 0.5f, 0.4f));
  }
  EXPECT_TRUE(mc->wheelDraw);
  EXPECT_TRUE(mc->enableControls);
  EXPECT_TRUE(mc->camFar->isVisible);
  EXPECT_NE(mc->camFar->transform().position(), mc->camFar->inside());  // sliding, not there yet
  runFor(2.0f);
  EXPECT_EQ(mc->camFar->transform().position(), mc->camFar->inside());
  // The pause dialog hides everything at once.
  mc->hudVisibility(false, true);
  // No frame runs between the call and these checks, so the tint, the flags and the positions must
  // all change within the call itself.
  EXPECT_EQ(mc->throttleButton.texture->color.a, 0.0f);
  EXPECT_FALSE(mc->wheelDraw);
  EXPECT_FALSE(mc->enableControls);
  for (auto* b : {&mc->camFar, &mc->camTop, &mc->camNear}) {
    EXPECT_FALSE((*b)->isVisible);
    EXPECT_EQ((*b)->transform().position(), (*b)->outside());
  }
}

TEST_F(MobileHudTest, CameraButtonsPickTheViewAndResetTheYaw) {
  makeController(0, false);
  addCameraButtons();
  mc->hudVisibility(true, true);
  struct Case { game::ui::HudElement* button; CameraController::ViewModes mode; };
  // Each case picks another view than the one before it, so a button that does nothing cannot pass
  // on the earlier result.
  for (Case k : {Case{mc->camTop.get(), CameraController::ViewModes::Top},
                 {mc->camNear.get(), CameraController::ViewModes::Near},
                 {mc->camFar.get(), CameraController::ViewModes::Far}}) {
    // A turned camera makes the reset visible.
    rig->yawAngle = 40.0f;
    // The button's position is a fraction of the screen, so it is scaled to pixels: 0.9 * 1080 =
    // 972.
    Vector2 at(k.button->transform().position().x * 1920.0f, k.button->transform().position().y * 1080.0f);
    touch(3, at, TouchPhase::Began);
    step(1);
    EXPECT_EQ(rig->ViewMode, k.mode);
    EXPECT_EQ(rig->yawAngle, 0.0f);
    // Lifts the finger so that the next case can begin a new touch with the same one.
    touch(3, at, TouchPhase::Ended);
    step(1);
  }
}

// A car made from a template at run time finds the scene's touch controls and camera rig itself,
// fills only the references it lacks, and takes no same-named object from elsewhere.
TEST_F(MobileHudTest, ACarMadeAtRunTimeFindsTheSceneControlsAndTheRig) {
  IO::Settings::setInputHud(2);
  auto* controls = engine::core::GameObject::create("TouchControls");
  // Parents the control and returns it, so that it can be created, placed and stored in one
  // expression.
  auto under = [controls](auto* c) {
    c->transform().setParent(&controls->transform(), false);
    return c;
  };
  auto* throttle = under(screenButton("throttleButton", kThrottleAt));
  auto* brake = under(screenButton("brakeButton", kBrakeAt));
  auto* reverse = under(screenButton("reverseButton", kReverseAt));
  under(screenButton("steerArrowLeft", kLeftAt));
  auto* right = under(screenButton("steerArrowRight", kRightAt));
  auto* far = under(hudButton("camFar", 0.8f));
  auto* top = under(hudButton("camTop", 0.85f));
  auto* near = under(hudButton("camNear", 0.9f));
  auto* strayLeft = screenButton("steerArrowLeft", kLeftAt);  // not under TouchControls
  auto* ownLeft = screenButton("ownLeft", kLeftAt);
  rig = engine::core::GameObject::create("cam")->addComponent<CameraController>();

  car = makeCar();
  drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
  auto* carCam = engine::core::GameObject::create("cam");  // a mount of the car, named like the camera
  carCam->transform().setParent(&car->transform(), false);
  carCam->addComponent<CameraController>();
  // The controls and the rig must exist by now: the references are checked right after this line
  // with no frame in between, so they are looked up while the component is being added.
  mc = car->addComponent<MobileCarController>();
  EXPECT_EQ(mc->throttleButton.texture.get(), throttle);
  EXPECT_EQ(mc->brakeButton.texture.get(), brake);
  EXPECT_EQ(mc->reverseButton.texture.get(), reverse);
  EXPECT_NE(mc->steerArrowLeft.texture.get(), strayLeft);
  EXPECT_EQ(mc->steerArrowRight.texture.get(), right);
  EXPECT_EQ(mc->camFar.get(), far);
  EXPECT_EQ(mc->camTop.get(), top);
  EXPECT_EQ(mc->camNear.get(), near);
  EXPECT_EQ(mc->cam.get(), rig);

  // A reference the template set stays as it is.
  mc->steerArrowLeft.texture = ownLeft;
  // Runs the lookup a second time by hand, now with one reference already changed.
  mc->awake();
  EXPECT_EQ(mc->steerArrowLeft.texture.get(), ownLeft);
  EXPECT_EQ(mc->throttleButton.texture.get(), throttle);

  // The found controls work: hiding tints them away, a camera button switches the view.
  step(1);
  mc->hudVisibility(false, false);
  EXPECT_EQ(throttle->color.a, 0.0f);
  mc->hudVisibility(true, true);
  EXPECT_EQ(right->color.a, 0.4f);
  touch(2, Vector2(top->transform().position().x * 1920.0f, top->transform().position().y * 1080.0f),
        TouchPhase::Began);
  step(1);
  EXPECT_EQ(rig->ViewMode, CameraController::ViewModes::Top);
}

TEST_F(MobileCarControllerTest, TheWheelIsDrawnTurnedAboutItsCentre) {
  makeController(0);
  mc->steeringWheel.texture = engine::render::Texture::solid(8, 8, engine::core::Color::white());
  mc->wheelBeingHeld = true;  // no finger, but no return either
  mc->wheelAngle = 90.0f;     // a quarter turn anticlockwise
  // Empties the list so that the search below sees only what the next frame draws.
  engine::render::DrawList2D::current().clear();
  step(1);
  // Points into the draw list, so it must not be used after the list is cleared again below.
  const engine::render::Quad2D* wheel = nullptr;
  for (const auto& q : engine::render::DrawList2D::current().quads()) {
    if (q.texture == mc->steeringWheel.texture) wheel = &q;
  }
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->rect.x, 53.75f, 1e-3f);
  EXPECT_NEAR(wheel->rect.y, 53.75f, 1e-3f);
  EXPECT_EQ(wheel->rect.size(), Vector2(516.0f, 516.0f));
  // A quarter turn anticlockwise takes the point 100 pixels above the centre to 100 pixels left of
  // it. This also shows that the rotation is about the wheel's centre and not its corner.
  engine::core::Vector3 top = wheel->transform.multiplyPoint3x4({kWheelCentre.x, kWheelCentre.y + 100.0f, 0.0f});
  EXPECT_NEAR(top.x, kWheelCentre.x - 100.0f, 1e-2f);
  EXPECT_NEAR(top.y, kWheelCentre.y, 1e-2f);
  mc->hudVisibility(false, false);
  engine::render::DrawList2D::current().clear();
  step(1);
  for (const auto& q : engine::render::DrawList2D::current().quads()) EXPECT_NE(q.texture, mc->steeringWheel.texture);
}

}  // namespace
