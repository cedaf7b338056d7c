// The generated player car "Prefabs/Cars/Common", made as the level run makes it and driven
// headless on flat ground through its own axis controls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/input/input_map.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene_file_source.h"
#include "engine/vehicle/axles.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "game/registry.h"
#include "engine/render/camera.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::input::AxisBinding;
using engine::input::GamepadAxis;
using engine::input::Input;
using engine::scene::Resources;

AxisBinding analog(const char* name, GamepadAxis axis) {
  AxisBinding b;
  b.name = name;
  b.gamepadAxis = axis;
  b.sensitivity = 1.0f;
  b.dead = 0.0f;
  return b;
}

class CarPrefabTest : public parking::testing::VehicleGameFixture {
 protected:
  void SetUp() override {
    VehicleGameFixture::SetUp();
    game::registerAllTypes();
    engine::input::InputMap map;
    map.add(analog("Throttle", GamepadAxis::RightY));
    map.add(analog("Brake", GamepadAxis::LeftY));
    map.add(analog("Horizontal", GamepadAxis::LeftX));
    AxisBinding shiftUp;
    shiftUp.name = "ShiftUp";
    shiftUp.positiveKeys = {engine::input::KeyCode::E};
    map.add(shiftUp);
    Input::setInputMap(map);
    ground();
  }

  // The car as the level run places it, driven by its axis controls.
  void place(Vector3 at = {3.0f, 0.0f, -5.0f}) {
    auto prefab = Resources::load<engine::scene::Prefab>("Prefabs/Cars/Common");
    ASSERT_TRUE(prefab);
    root = engine::scene::instantiate(*prefab, at, engine::core::Quaternion::identity());
    ASSERT_TRUE(root);
    car = root->transform().find("Car") ? &root->transform().find("Car")->gameObject() : nullptr;
    ASSERT_TRUE(car);
    car->getComponent<engine::vehicle::CarDynamics>()->controller = engine::vehicle::ControllerSelection::Axis;
    drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
    axles = car->getComponent<engine::vehicle::Axles>();
    ASSERT_TRUE(drivetrain && axles);
  }
  void pedals(float throttle, float brake) {
    Input::injectGamepadAxis(GamepadAxis::RightY, throttle);
    Input::injectGamepadAxis(GamepadAxis::LeftY, brake);
  }
  int wheelsOnGround() const {
    int n = 0;
    for (const auto* w : axles->allWheels()) n += w->onGround() ? 1 : 0;
    return n;
  }
  float kmh() const { return drivetrain->speed() * 3.6f; }
  bool rendererOn(const char* path) const {
    auto* t = car->transform().find(path);
    auto* r = t ? t->gameObject().getComponent<engine::render::MeshRenderer>() : nullptr;
    return r && r->enabled();
  }

  GameObject* root = nullptr;
  GameObject* car = nullptr;
  engine::vehicle::Drivetrain* drivetrain = nullptr;
  engine::vehicle::Axles* axles = nullptr;
};

TEST_F(CarPrefabTest, LoadsWithoutProblemsAndRestsOnFourWheels) {
  engine::core::LogCapture log;
  place();
  pedals(0.0f, 1.0f);
  runFor(2.0f);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::core::LogLevel::Error) << line.text;
  EXPECT_EQ(wheelsOnGround(), 4);
  EXPECT_EQ(axles->allWheels().size(), 4u);
  // The body stands where it was placed, level, on springs that carry it at their rest length.
  Vector3 at = car->transform().position();
  EXPECT_NEAR(at.x, 3.0f, 0.02f);
  EXPECT_NEAR(at.z, -5.0f, 0.05f);
  EXPECT_NEAR(at.y, 0.0f, 0.04f);
  Vector3 tilt = car->transform().eulerAngles();
  EXPECT_LT(std::fabs(engine::core::mathf::deltaAngle(0.0f, tilt.x)), 1.0f);
  EXPECT_LT(std::fabs(engine::core::mathf::deltaAngle(0.0f, tilt.z)), 1.0f);
  for (const auto* w : axles->allWheels()) EXPECT_NEAR(w->transform().position().y, 0.29f, 0.04f) << w->gameObject().name();
  // The parking points lie at the bumpers, the blob shadow flat on the ground under the car.
  EXPECT_NEAR(GameObject::find("point_frontal")->transform().position().z - at.z, 1.25f + 0.75f, 0.05f);
  EXPECT_NEAR(GameObject::find("point_rear")->transform().position().z - at.z, 1.25f + 0.75f - 3.9f, 0.05f);
  Vector3 shadow = car->transform().find("shadow")->position();
  EXPECT_NEAR(shadow.y, 0.03f, 0.01f);
  EXPECT_NEAR(shadow.x, at.x, 0.05f);
}

TEST_F(CarPrefabTest, DrivesForwardWithThrottleAndStopsWithTheBrake) {
  place();
  pedals(0.0f, 1.0f);
  runFor(1.0f);
  // The axis controls shift by hand out of neutral; from first gear on the gearbox shifts itself.
  Input::injectKey(engine::input::KeyCode::E, true);
  step(1);
  Input::injectKey(engine::input::KeyCode::E, false);
  pedals(1.0f, 0.0f);
  runFor(4.0f);
  Vector3 moved = car->transform().position() - Vector3{3.0f, 0.0f, -5.0f};
  EXPECT_GT(moved.z, 8.0f);
  EXPECT_LT(std::fabs(moved.x), 0.3f);
  EXPECT_GT(kmh(), 15.0f);
  EXPECT_GE(drivetrain->gear(), 2);
  EXPECT_EQ(wheelsOnGround(), 4);
  EXPECT_FALSE(rendererOn("Lights/brake"));

  pedals(0.0f, 1.0f);
  step(2);
  EXPECT_TRUE(rendererOn("Lights/brake"));
  float stopped = 0.0f;
  while (stopped < 5.0f && kmh() > 0.5f) {
    step(1);
    stopped += 1.0f / 60.0f;
  }
  EXPECT_LT(stopped, 4.0f);
  Vector3 held = car->transform().position();
  runFor(1.0f);
  EXPECT_LT((car->transform().position() - held).magnitude(), 0.05f);
  pedals(0.0f, 0.0f);
  step(2);
  EXPECT_FALSE(rendererOn("Lights/brake"));
}

// The mission's camera rig finds the car's mounts by name: the bonnet view sits on
// "camNearFront" (on "camNearRear" while reversing) and the top view hangs over "topViewTarget".
TEST_F(CarPrefabTest, TheCameraRigFindsTheCarsMounts) {
  using game::vehicle::CameraController;
  auto* cam = GameObject::create("cam");
  cam->addComponent<engine::render::Camera>();
  auto* rig = cam->addComponent<CameraController>();
  rig->StaticValues.testMode = true;
  rig->ViewMode = CameraController::ViewModes::Near;
  place();
  pedals(0.0f, 1.0f);
  runFor(0.5f);
  ASSERT_TRUE(rig->camNearFrontTraget && rig->camNearRearTraget && rig->topViewTarget);
  Vector3 mount = car->transform().find("camNearFront")->position();
  EXPECT_LT((cam->transform().position() - mount).magnitude(), 1e-3f);
  // On the bonnet, ahead of the windscreen and above the belt, looking forward.
  Vector3 local = car->transform().inverseTransformPoint(mount);
  EXPECT_GT(local.z, 0.5f);
  EXPECT_GT(local.y, 0.9f);
  EXPECT_NEAR(rig->camNearRearTraget->eulerAngles().y, 180.0f, 0.5f);

  rig->ViewMode = CameraController::ViewModes::Top;
  runFor(3.0f);
  Vector3 above = cam->transform().position() - rig->topViewTarget->position();
  EXPECT_NEAR(above.x, 0.0f, 1e-3f);
  EXPECT_NEAR(above.z, 0.0f, 1e-3f);
  EXPECT_NEAR(above.y, rig->DefaultValues.TopViewHeight, 0.05f);
}

}  // namespace
