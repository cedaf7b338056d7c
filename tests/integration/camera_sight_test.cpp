// The player's views never lose the car: on the autopilot's way down the ramp to the lower deck
// and on that deck, a ray from the camera to the car's centre meets the car before anything else,
// in every frame once the opening shot has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/vehicle/camera_controller.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using game::data::IO;
using game::mission::MissionOutcome;
using game::vehicle::CameraController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLowerDeckTop = 2.0f;  // a car body below this stands on the lower deck

struct Case {
  int mission;
  int view;  // the preferred view: 0 chase, 2 top
  float seconds;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "mission " << c.mission << ", view " << c.view; }

class CameraSightTest : public parking::testing::GameFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
    options.device = parking::testing::borrowed(device_);
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

TEST_P(CameraSightTest, TheCarIsTheFirstThingOnTheLineFromTheCamera) {
  const Case c = GetParam();
  IO::State::setLoadCar(1);
  IO::State::setLoadTheme(0);
  IO::State::setLoadMission(c.mission);
  IO::Settings::setDifficulty(1);
  IO::Settings::setDefaultCam(c.view);
  game::autopilot::AutopilotCarController::enabledForRun = true;
  ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow(IO::State::getLoadString()));

  int checked = 0, onLowerDeck = 0, blocked = 0;
  std::string firstBlock;
  for (int frame = 0; frame < static_cast<int>(c.seconds / kFrame) && !MissionOutcome::isFinal(); ++frame) {
    step(1, kFrame);
    GameObject* carObject = GameObject::find("Player/Car");
    engine::render::Camera* camera = engine::render::Camera::main();
    ASSERT_NE(carObject, nullptr);
    ASSERT_NE(camera, nullptr);
    auto* rig = camera->getComponent<CameraController>();
    ASSERT_NE(rig, nullptr);
    if (rig->ViewMode == CameraController::ViewModes::Static) continue;
    auto* body = carObject->getComponent<engine::physics::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const Vector3 centre = body->worldCenterOfMass();
    const Vector3 eye = camera->transform().position();
    auto& physics = engine::physics::PhysicsWorld::current();
    auto hit = physics.raycast(eye, centre - eye, Vector3::distance(eye, centre));
    // A ray that starts inside a slab does not meet it: the way back from the car must be free
    // as well, so that the eye is not buried in something.
    engine::physics::RaycastQuery back{centre, eye - centre, Vector3::distance(eye, centre)};
    back.ignoreBody = body;
    if (!hit || hit->rigidbody != body) hit.reset();
    else if (auto behind = physics.raycast(back)) hit = behind;
    ++checked;
    if (centre.y < kLowerDeckTop) ++onLowerDeck;
    if (!hit || hit->rigidbody != body) {
      if (blocked++ == 0) {
        firstBlock = "frame " + std::to_string(frame) + ": eye " + std::to_string(eye.x) + "," + std::to_string(eye.y) +
                     "," + std::to_string(eye.z) + " car " + std::to_string(centre.x) + "," + std::to_string(centre.y) +
                     "," + std::to_string(centre.z) + " first " + (hit ? hit->collider->gameObject().name() : "nothing");
      }
    }
  }
  EXPECT_EQ(blocked, 0) << "of " << checked << " frames; first " << firstBlock;
  EXPECT_GT(onLowerDeck, 60) << "the run never reached the lower deck";
}

// Mission 9 comes down the ramp from the upper deck; mission 13 starts down there, where the
// slab above is lowest for the top view.
INSTANTIATE_TEST_SUITE_P(Views, CameraSightTest,
                         ::testing::Values(Case{9, 0, 120.0f}, Case{13, 0, 60.0f}, Case{13, 2, 60.0f}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "M" + std::to_string(info.param.mission) + (info.param.view == 0 ? "_chase" : "_top");
                         });

}  // namespace
