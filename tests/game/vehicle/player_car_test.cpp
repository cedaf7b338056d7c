// The player car as a mission makes it: the level run places it from its prefab in the real
// "Carpark_Common" scene, and its parts find the camera rig, the level run and each other by
// themselves. The keys take the car over from the touch controls, as a desktop player does.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/car_dynamics.h"
#include "engine/vehicle/drivetrain.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/mission/level_controller.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "tests/support/game_fixture.h"
#include "tests/support/test_runtime.h"

namespace {

using engine::core::GameObject;
using engine::input::Input;
using engine::input::KeyCode;
using engine::vehicle::ControllerSelection;
using game::data::IO;
using game::vehicle::CameraController;
using game::vehicle::CarBehavior;

class PlayerCarTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
  }

  void SetUp() override {
    GameFixture::SetUp();
    IO::State::setLoadCar(1);
    IO::State::setLoadTheme(0);
    IO::State::setLoadMission(1);
    IO::Settings::setDifficulty(1);
    startMission();
    ASSERT_EQ(dynamics->controller, ControllerSelection::Mobile);
  }

  // Loads the mission's scene and runs its countdown.
  void startMission() {
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow("Carpark_Common"));
    GameObject* logic = GameObject::find("_logic");
    ASSERT_NE(logic, nullptr);
    level = logic->getComponent<game::mission::LevelController>();
    for (int frame = 0; frame < 600 && !level->levelHasStarted; ++frame) step();  // the countdown
    ASSERT_TRUE(level->levelHasStarted);
    car = GameObject::find("Player/Car");
    ASSERT_NE(car, nullptr);
    behavior = car->getComponent<CarBehavior>();
    dynamics = car->getComponent<engine::vehicle::CarDynamics>();
    ASSERT_NE(behavior, nullptr);
  }

  void hold(KeyCode key, float seconds) {
    Input::injectKey(key, true);
    runFor(seconds);
    Input::injectKey(key, false);
    step();
  }
  static bool lit(const engine::core::Ref<GameObject>& light) {
    return light && light->getComponent<engine::render::MeshRenderer>()->enabled();
  }

  engine::platform::MemoryPreferenceStore store_;
  game::mission::LevelController* level = nullptr;
  GameObject* car = nullptr;
  CarBehavior* behavior = nullptr;
  engine::vehicle::CarDynamics* dynamics = nullptr;
};

// Whoever drives, the touch controls (a desktop player on the mouse), the keys or the autopilot
// (which took the car as the level run placed it, before its controllers ever started), and the
// camera keys leave the car to whoever had it.
TEST_F(PlayerCarTest, CameraKeysSwitchTheViewOfTheSceneRig) {
  using Mode = CameraController::ViewModes;
  struct Case { KeyCode key; Mode mode; };
  for (ControllerSelection driver :
       {ControllerSelection::Mobile, ControllerSelection::Axis, ControllerSelection::External}) {
    if (driver == ControllerSelection::Axis) hold(KeyCode::LeftArrow, 0.2f);  // the keys take the car
    if (driver == ControllerSelection::External) {
      game::autopilot::AutopilotCarController::enabledForRun = true;
      startMission();
      game::autopilot::AutopilotCarController::enabledForRun = false;
    }
    auto* rig = GameObject::find("cam")->getComponent<CameraController>();
    ASSERT_EQ(dynamics->controller, driver);
    for (Case c : {Case{KeyCode::T, Mode::Top}, {KeyCode::F, Mode::Near}, {KeyCode::R, Mode::Far}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(driver)) + " drives, view " + std::to_string(static_cast<int>(c.mode)));
      rig->yawAngle = 30.0f;
      Input::injectKey(c.key, true);
      step();
      Input::injectKey(c.key, false);
      step();
      EXPECT_EQ(rig->ViewMode, c.mode);
      EXPECT_FLOAT_EQ(rig->yawAngle, 0.0f);
      EXPECT_EQ(dynamics->controller, driver);
    }
  }
}

TEST_F(PlayerCarTest, BrakeLightsAndBrakeSqueakFollowTheKeysOnceTheyTakeTheCar) {
  const CarBehavior::LightFx& fx = behavior->lightFx;
  auto* sound = car->getComponent<game::vehicle::CarSoundController>();
  auto* drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
  ASSERT_TRUE(fx.brakeLights);
  ASSERT_TRUE(sound->BrakeSplitFx.source);
  // Fast enough that the stop may squeak, and before the wall ahead.
  Input::injectKey(KeyCode::UpArrow, true);
  for (int frame = 0; frame < 600 && drivetrain->speed() < 4.6f; ++frame) step();
  Input::injectKey(KeyCode::UpArrow, false);
  step();
  ASSERT_EQ(dynamics->controller, ControllerSelection::Axis);
  ASSERT_GT(drivetrain->speed(), 4.5f);
  EXPECT_FALSE(lit(fx.brakeLights));
  Input::injectKey(KeyCode::DownArrow, true);
  bool squeaked = false;
  for (int frame = 0; frame < 12; ++frame) {
    step();
    squeaked = squeaked || sound->BrakeSplitFx.source->isPlaying();
  }
  EXPECT_TRUE(lit(fx.brakeLights));
  EXPECT_TRUE(squeaked);
  Input::injectKey(KeyCode::DownArrow, false);
  runFor(0.3f);
  EXPECT_FALSE(lit(fx.brakeLights));
}

TEST_F(PlayerCarTest, TurnSignalFollowsTheSteeringKeysOnceTheyTakeTheCar) {
  const CarBehavior::LightFx& fx = behavior->lightFx;
  ASSERT_TRUE(fx.blinkerLeft && fx.blinkerRight);
  Input::injectKey(KeyCode::LeftArrow, true);
  runFor(2.4f);  // turning for a while before the signal starts
  EXPECT_FALSE(lit(fx.blinkerLeft));
  bool leftFlashed = false;
  bool rightFlashed = false;
  for (int frame = 0; frame < 90; ++frame) {
    step();
    leftFlashed = leftFlashed || lit(fx.blinkerLeft);
    rightFlashed = rightFlashed || lit(fx.blinkerRight);
  }
  Input::injectKey(KeyCode::LeftArrow, false);
  EXPECT_EQ(dynamics->controller, ControllerSelection::Axis);
  EXPECT_TRUE(leftFlashed);
  EXPECT_FALSE(rightFlashed);
}

// The wall a few metres ahead of the first track's start.
TEST_F(PlayerCarTest, TheLevelRunHearsTheCarsSpeedAndTheCollisionThatCostsALife) {
  auto* drivetrain = car->getComponent<engine::vehicle::Drivetrain>();
  const int lives = level->lives;
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(1.5f);
  EXPECT_NEAR(level->speedometer, drivetrain->speed() * 3.6f, 0.5f);
  EXPECT_GT(level->speedometer, 5.0f);
  EXPECT_EQ(level->lives, lives);
  runFor(3.0f);
  Input::injectKey(KeyCode::UpArrow, false);
  EXPECT_LT(drivetrain->speed(), 0.5f);
  EXPECT_EQ(level->lives, lives - 1);  // pushing on against the wall is the same collision
}

}  // namespace
