/*
 * Checks where CameraController puts the camera in its far, near, top and static views, and how it
 * moves between them. makeRig builds a camera with the controller; a test then sets the target,
 * mounts and speed on the rig, runs frames and reads the transform, the field of view and the
 * rig's own values. Themes, settings and marker objects are put in place before the rig's first
 * frame. Cases that need a fresh start call restartWorld, after which the fixture's pointers are
 * stale until makeRig is called again.
 */
#include <gtest/gtest.h>

#include "engine/core/quaternion.h"
#include "engine/render/camera.h"
#include "game/vehicle/camera_controller.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Quaternion;
using engine::core::Vector3;
using game::data::IO;
using game::vehicle::CameraController;
using Mode = CameraController::ViewModes;

class CameraControllerTest : public parking::testing::VehicleGameFixture {
 protected:
  // The rig looks for an object named "camTarget" when its camTarget is not set, so the target
  // gets that name. Passing false leaves the world without one. ViewMode is set before the first
  // frame, so the rig already starts in that view.
  CameraController* makeRig(Mode mode, bool withTarget = true) {
    if (withTarget) target = GameObject::create("camTarget");
    GameObject* go = GameObject::create("cam");
    camera = go->addComponent<engine::render::Camera>();
    rig = go->addComponent<CameraController>();
    rig->ViewMode = mode;
    return rig;
  }
  static float angleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::angle(a, b); }

  GameObject* target = nullptr;
  engine::render::Camera* camera = nullptr;
  CameraController* rig = nullptr;
};

TEST_F(CameraControllerTest, StartSetsClipPlanesBackgroundAndTheDefaultChaseValues) {
  struct Case { int theme; engine::core::Color colour; };
  for (Case k : {Case{0, {0, 0, 0, 1}}, {1, {0.588f, 0.588f, 0.588f, 1}}}) {
    // The theme is stored before the rig exists because the background colour is chosen when the
    // rig starts: black for theme 0, grey for theme 1.
    IO::State::setLoadTheme(k.theme);
    makeRig(Mode::Far);
    step(2);  // the target is found in the first frame, followed from the second
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 1.0f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 450.0f);
    EXPECT_EQ(camera->backgroundColor, k.colour);
    EXPECT_FLOAT_EQ(rig->distance, 10.0f);
    EXPECT_FLOAT_EQ(rig->height, 4.0f);
    EXPECT_FLOAT_EQ(rig->pitchAngle, -2.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
    // The test never creates this object, so finding it shows that the rig made it.
    EXPECT_NE(GameObject::find("camRayPoint"), nullptr);
    restartWorld();
  }
}

TEST_F(CameraControllerTest, TheChaseViewSettlesBehindAndAboveTheTargetAndPublishesItsPosition) {
  makeRig(Mode::Far);
  target->transform().setPositionAndRotation({5, 0, 5}, Quaternion::euler(0, 90, 0));  // facing +x
  rig->camTarget = &target->transform();
  // The view eases into place, so it gets five seconds before the position is compared.
  runFor(5.0f);
  Vector3 at = rig->transform().position();
  // The target faces +x, so 10 m behind it is x = 5 - 10 = -5, and z stays 5.
  EXPECT_NEAR(at.x, 5.0f - 10.0f, 0.05f);
  EXPECT_NEAR(at.y, 4.0f, 0.05f);
  EXPECT_NEAR(at.z, 5.0f, 0.05f);
  Vector3 look = rig->transform().forward();
  // The camera looks at a point above the target whose height is the rig's height plus its
  // pitchAngle, 4 - 2 = 2, and not at the target's origin.
  Vector3 wanted = (Vector3(5, 4 - 2, 5) - at).normalized();
  EXPECT_NEAR(Vector3::dot(look, wanted), 1.0f, 1e-4f);
  EXPECT_NEAR(Vector3::distance(IO::ActorPosition(), at), 0.0f, 0.05f);
}

// With the setting on, the yaw jumps to -180 in the frame that sees reverse and returns to 0 in
// the frame after it is cleared. With the setting off it stays at 0.
TEST_F(CameraControllerTest, AutomaticReverseTurnsTheChaseViewAroundWhileReversing) {
  for (int setting : {1, 0}) {
    IO::Settings::setAutoReverse(setting);
    makeRig(Mode::Far);
    rig->camTarget = &target->transform();
    step(1);
    rig->reverse = true;
    step(1);
    EXPECT_FLOAT_EQ(rig->yawAngle, setting == 1 ? -180.0f : 0.0f) << setting;
    rig->reverse = false;
    step(1);
    EXPECT_FLOAT_EQ(rig->yawAngle, 0.0f);
    restartWorld();
  }
}

// From 180 upwards one full turn is taken off: 200 becomes -160, and 180 itself becomes -180.
// There is no matching step on the negative side, so -200 is kept as it is.
TEST_F(CameraControllerTest, ASpinPastHalfATurnWrapsOnceAndLowValuesStay) {
  makeRig(Mode::Far);
  rig->camTarget = &target->transform();
  step(1);
  struct Case { float spun, stored; };
  for (Case k : {Case{200.0f, -160.0f}, {180.0f, -180.0f}, {179.0f, 179.0f}, {-200.0f, -200.0f}}) {
    rig->yawAngle = k.spun;
    step(1);
    EXPECT_FLOAT_EQ(rig->yawAngle, k.stored) << k.spun;
  }
}

TEST_F(CameraControllerTest, TheBonnetViewCopiesTheMountFromTwentyKmhAndEasesAtStandstill) {
  makeRig(Mode::Near);
  rig->camTarget = &target->transform();
  GameObject* front = GameObject::create("front");
  GameObject* rear = GameObject::create("rear");
  front->transform().setPositionAndRotation({0, 1.2f, 1}, Quaternion::euler(0, 30, 0));
  rear->transform().setPositionAndRotation({0, 1.2f, -1}, Quaternion::euler(0, 210, 0));
  rig->camNearFrontTraget = &front->transform();
  rig->camNearRearTraget = &rear->transform();
  step(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
  rig->kmh = 20.0f;
  // Turns the camera 30 degrees away from the front mount, so a match after one frame can only
  // come from copying the rotation, not from easing towards it.
  rig->transform().setRotation({});
  step(1);
  EXPECT_NEAR(angleBetween(rig->transform().rotation(), front->transform().rotation()), 0.0f, 0.05f);
  EXPECT_EQ(rig->transform().position(), front->transform().position());
  // At standstill it closes a fifth of the way in a frame at 60 frames a second.
  rig->kmh = 0.0f;
  rig->reverse = true;
  step(1);
  // The reverse flag selects the rear mount, and the position is copied at once even at
  // standstill; only the rotation eases.
  EXPECT_EQ(rig->transform().position(), rear->transform().position());
  float left = angleBetween(rig->transform().rotation(), rear->transform().rotation());
  // The mounts are 180 degrees apart (30 and 210). A fifth of that is 36, which leaves about 144,
  // well inside the bounds.
  EXPECT_GT(left, 100.0f);
  EXPECT_LT(left, 180.0f);
}

// The camera takes x and z straight from the top target and settles 8 m above it, 0.5 + 8 = 8.5.
// The pitch stops at 88 degrees, just short of straight down, and the yaw comes from the target.
TEST_F(CameraControllerTest, TheTopViewHangsAboveItsTargetLookingDown) {
  makeRig(Mode::Top);
  rig->camTarget = &target->transform();
  GameObject* top = GameObject::create("top");
  top->transform().setPositionAndRotation({3, 0.5f, -2}, Quaternion::euler(0, 45, 0));
  rig->topViewTarget = &top->transform();
  runFor(4.0f);
  Vector3 at = rig->transform().position();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.z, -2.0f);
  EXPECT_NEAR(at.y, 8.5f, 0.01f);
  EXPECT_NEAR(angleBetween(rig->transform().rotation(), Quaternion::euler(88, 45, 0)), 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

// Setting 2 selects the top view. The two runs end at 3.9 and 4.1 seconds, on either side of the
// release, and the field of view starts blending when the view changes.
TEST_F(CameraControllerTest, TheOpeningShotIsReleasedAfterFourSecondsIntoTheDefaultView) {
  IO::Settings::setDefaultCam(2);
  GameObject::create("_staticCamPos")->transform().setPosition({20, 10, 20});
  GameObject::create("_staticTarPos")->transform().setPosition({0, 0, 0});
  makeRig(Mode::Static);
  rig->camTarget = &target->transform();
  runFor(3.9f);
  EXPECT_EQ(rig->ViewMode, Mode::Static);
  EXPECT_EQ(rig->transform().position(), Vector3(20, 10, 20));
  runFor(0.2f);
  EXPECT_EQ(rig->ViewMode, Mode::Top);
  EXPECT_TRUE(rig->fovIsLerping());
}

// No marker objects exist here, so the static view has nothing to hold and gives way in the first
// frame. A setting of 7 ends in the top view, just as 2 does.
TEST_F(CameraControllerTest, DefaultCamPicksTheViewAndMissingMarkersReleaseAtOnce) {
  struct Case { int setting; Mode mode; };
  for (Case k : {Case{0, Mode::Far}, {1, Mode::Near}, {2, Mode::Top}, {7, Mode::Top}}) {
    IO::Settings::setDefaultCam(k.setting);
    makeRig(Mode::Static);
    rig->camTarget = &target->transform();
    step(1);
    EXPECT_EQ(rig->ViewMode, k.mode) << k.setting;
    restartWorld();
  }
}

// Six seconds is well past the normal release at four. releaseStatic returning false shows that a
// direct request is refused as well.
TEST_F(CameraControllerTest, TestModeKeepsTheOpeningShot) {
  GameObject::create("_staticCamPos")->transform().setPosition({20, 10, 20});
  GameObject::create("_staticTarPos");
  makeRig(Mode::Static);
  rig->StaticValues.testMode = true;
  rig->camTarget = &target->transform();
  runFor(6.0f);
  EXPECT_EQ(rig->ViewMode, Mode::Static);
  EXPECT_FALSE(rig->releaseStatic());
}

TEST_F(CameraControllerTest, TheFieldOfViewBlendsToTheChaseValueInAboutASecondAndAQuarter) {
  IO::Settings::setDefaultCam(0);
  makeRig(Mode::Static);
  rig->camTarget = &target->transform();
  // Set before the first frame, so that the blend has a distance to cover, from 60 down to 35.
  camera->fieldOfView = 60.0f;
  step(1);
  ASSERT_EQ(rig->ViewMode, Mode::Far);
  ASSERT_TRUE(rig->fovIsLerping());
  // About halfway through the blend the value must have left both ends by more than half a degree.
  // The second run brings the total to 1.35 seconds, past the end of the blend.
  runFor(0.6f);
  EXPECT_GT(camera->fieldOfView, 35.5f);
  EXPECT_LT(camera->fieldOfView, 59.5f);
  runFor(0.75f);
  EXPECT_FALSE(rig->fovIsLerping());
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
}

TEST_F(CameraControllerTest, SomethingCloseBehindPullsTheChaseViewInAndItEasesBack) {
  makeRig(Mode::Far);
  rig->camTarget = &target->transform();
  rig->NearValues.enable = true;
  step(1);
  // Target at the origin facing +z: the ray leaves 1 m above it, backwards.
  GameObject* wall = box("Wall", {0, 1, -0.25f - 0.5f}, {4, 4, 1});  // its face 0.25 m behind
  step(1);
  // A gap of 0.25 m gives a factor of 1 - 0.25 = 0.75, which scales the changes below: distance
  // 9.925, height 4.075, pitch -2.075 and field of view 42.5.
  EXPECT_NEAR(rig->nearFac(), 0.75f, 1e-3f);
  EXPECT_NEAR(rig->distance, 10.0f - 0.1f * 0.75f, 1e-4f);
  EXPECT_NEAR(rig->height, 4.0f + 0.1f * 0.75f, 1e-4f);
  EXPECT_NEAR(rig->pitchAngle, -2.0f - 0.1f * 0.75f, 1e-4f);
  EXPECT_NEAR(rig->fov, 35.0f + 10.0f * 0.75f, 1e-3f);
  engine::core::destroy(wall);
  // The first frame still meets the wall. The second lets the factor fall by 0.1, from 0.75 to
  // 0.65.
  step(2);
  EXPECT_NEAR(rig->nearFac(), 0.65f, 1e-3f);  // the destroyed wall went at the end of the first
  // Seven more steps of 0.1 would pass zero, so the factor has to stop there, and the distance is
  // back at exactly 10.
  step(7);
  EXPECT_FLOAT_EQ(rig->nearFac(), 0.0f);
  EXPECT_FLOAT_EQ(rig->distance, 10.0f);
}

TEST_F(CameraControllerTest, WithoutATargetTheCameraStaysAndFindsOneByName) {
  makeRig(Mode::Far, false);
  rig->transform().setPosition({1, 2, 3});
  step(3);
  // With nothing to follow, the rig must not touch its transform, or it would leave the place set
  // above.
  EXPECT_EQ(rig->transform().position(), Vector3(1, 2, 3));
  EXPECT_FALSE(rig->camTarget);
  GameObject* late = GameObject::create("camTarget");
  step(1);
  EXPECT_EQ(rig->camTarget.get(), &late->transform());
  EXPECT_EQ(rig->transform().position(), Vector3(1, 2, 3));  // found this frame, placed from the next
  step(1);
  EXPECT_NE(rig->transform().position(), Vector3(1, 2, 3));
}

}  // namespace

namespace {

// The chase view behind a target at the origin facing +z: a slab 3 m up brings it down under the
// slab at its full distance; a wall 4 m behind pulls it in at once, and once the wall is gone it
// eases back out instead of jumping.
TEST_F(CameraControllerTest, TheChaseViewStaysUnderASlabAndOutOfAWallAndEasesBack) {
  makeRig(Mode::Far);
  rig->camTarget = &target->transform();
  // The underside is at y = 3, below the usual camera height of 4, so the view cannot settle at
  // its normal place.
  box("Slab", {0, 3.0f + 0.25f, 0}, {40, 0.5f, 40});
  runFor(5.0f);
  Vector3 at = rig->transform().position();
  EXPECT_LT(at.y, 3.0f - game::vehicle::CameraOcclusion::kRadius);
  EXPECT_NEAR(at.z, -10.0f, 0.05f) << "the full distance under the slab";
  GameObject* wall = box("Wall", {0, 1, -4.5f}, {10, 6, 1});  // its face 4 m behind
  // A single frame is enough because pulling in is immediate; only the way back out is eased.
  step(1);
  at = rig->transform().position();
  EXPECT_GT(at.z, -4.0f + game::vehicle::CameraOcclusion::kRadius - 0.05f) << "in front of the wall in the same frame";
  engine::core::destroy(wall);
  // Two frames, because the wall is removed at the end of the first and the camera can start back
  // only in the second.
  step(2);
  const float pulled = rig->transform().position().z;
  runFor(0.5f);
  const float eased = rig->transform().position().z;
  // After half a second the camera must have moved back by more than 1 m and still be more than 1
  // m short of the full 10.
  EXPECT_LT(eased, pulled - 1.0f);
  EXPECT_GT(eased, -10.0f + 1.0f) << "on its way out, not there at once";
  runFor(3.0f);
  EXPECT_NEAR(rig->transform().position().z, -10.0f, 0.05f);
}

}  // namespace
