// Every track of "Carpark_Common" played by the autopilot, headless, the way the menu starts a
// mission: the selection set through IO, the scene loaded, frames stepped at 1/60 s until the
// mission has its final result. All must be won on normal; on hard all but a few, with two stars
// or more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/mission/parking_zone_controller.h"
#include "game/registry.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "tests/support/world_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::data::IO;
using game::mission::MissionOutcome;

constexpr const char* kScene = "Carpark_Common";
constexpr const char* kCarPrefab = "Prefabs/Cars/Common.json";
constexpr float kFrame = 1.0f / 60.0f;
// Longer than any track takes; a run still going then has lost its way.
constexpr float kGiveUpSeconds = 240.0f;

// Until the player car's own template is generated, a car of the same build stands in: the
// vehicle model of "Vehicles/Common" on the body "Car", its two parking points at the bumpers.
const char* kStandInCar = R"({
  "name": "Common",
  "children": [{
    "name": "Car", "layer": "chassie",
    "components": [
      {"type": "Rigidbody", "fields": {"mass": 1150, "interpolation": "Interpolate"}},
      {"type": "Drivetrain"},
      {"type": "Axles", "fields": {
        "frontAxle": {"leftWheel": "Car/WheelFL", "rightWheel": "Car/WheelFR"},
        "rearAxle": {"leftWheel": "Car/WheelRL", "rightWheel": "Car/WheelRR"}}},
      {"type": "CarDynamics", "fields": {"setup": "Vehicles/Common", "controller": "Mobile"}},
      {"type": "CarBehavior"}
    ],
    "children": [
      {"name": "Body", "layer": "chassie",
       "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.82, 0.05], "size": [1.75, 1.32, 3.9]}}]},
      {"name": "WheelFL", "layer": "Wheel", "transform": {"position": [-0.75, 0.29, 1.25]},
       "components": [{"type": "Wheel", "fields": {"model": "Car/WheelFL/Model"}},
                      {"type": "SphereCollider", "fields": {"radius": 0.2465, "center": [0.154, 0, 0]}}],
       "children": [{"name": "Model", "layer": "Wheel"}]},
      {"name": "WheelFR", "layer": "Wheel", "transform": {"position": [0.75, 0.29, 1.25]},
       "components": [{"type": "Wheel", "fields": {"model": "Car/WheelFR/Model"}},
                      {"type": "SphereCollider", "fields": {"radius": 0.2465, "center": [-0.154, 0, 0]}}],
       "children": [{"name": "Model", "layer": "Wheel"}]},
      {"name": "WheelRL", "layer": "Wheel", "transform": {"position": [-0.74, 0.29, -1.25]},
       "components": [{"type": "Wheel", "fields": {"model": "Car/WheelRL/Model"}},
                      {"type": "SphereCollider", "fields": {"radius": 0.2465, "center": [0.154, 0, 0]}}],
       "children": [{"name": "Model", "layer": "Wheel"}]},
      {"name": "WheelRR", "layer": "Wheel", "transform": {"position": [0.74, 0.29, -1.25]},
       "components": [{"type": "Wheel", "fields": {"model": "Car/WheelRR/Model"}},
                      {"type": "SphereCollider", "fields": {"radius": 0.2465, "center": [-0.154, 0, 0]}}],
       "children": [{"name": "Model", "layer": "Wheel"}]},
      {"name": "point_frontal", "transform": {"position": [0, 0, 2.0]}},
      {"name": "point_rear", "transform": {"position": [0, 0, -1.9]}}
    ]
  }]
})";

struct Case {
  int mission;
  int difficulty;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "mission " << c.mission << ", difficulty " << c.difficulty; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return "M" + std::to_string(info.param.mission) + (info.param.difficulty == 1 ? "_normal" : "_hard");
}

class AutopilotMissionTest : public parking::testing::WorldFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::platform::PreferenceStore::setCurrent(&store_);
    engine::platform::DeviceServices::setCurrent(&device_);
    engine::core::Screen::setSize(1280, 720);
    engine::core::Time::setTimeScale(1.0f);
    IO::resetCaches();
    engine::scene::SceneManager::reset();
    engine::scene::Resources::reset();
    engine::scene::Resources::addContentRoot(fs::path(PARKING_SOURCE_DIR) / "content");
    engine::scene::Resources::addContentRoot(PARKING_GENERATED_CONTENT_DIR);
    addStandInCar();
    game::registerAllTypes();
    engine::physics::LayerSettings::loadFromContent();
    engine::input::Input::reset();
    engine::input::Input::install();
    world().addSystem(&engine::physics::PhysicsWorld::current());
    engine::gui::Gui::reset();
    engine::gui::GuiLayer::install();
    audio_ = std::make_unique<engine::audio::AudioSystem>();
    world().addSystem(audio_.get());
    MissionOutcome::reset();
  }
  void TearDown() override {
    game::autopilot::AutopilotCarController::enabledForRun = false;
    engine::scene::SceneManager::reset();
    WorldFixture::TearDown();
    audio_.reset();
    engine::input::Input::reset();
    engine::scene::Resources::reset();
    engine::physics::PhysicsWorld::current().resetSettings();
    IO::resetCaches();
    engine::platform::PreferenceStore::setCurrent(nullptr);
    engine::platform::DeviceServices::setCurrent(nullptr);
    if (!scratch_.empty()) fs::remove_all(scratch_);
  }

  void addStandInCar() {
    if (fs::exists(fs::path(PARKING_GENERATED_CONTENT_DIR) / kCarPrefab) ||
        fs::exists(fs::path(PARKING_SOURCE_DIR) / "content" / kCarPrefab)) {
      return;
    }
    scratch_ = fs::temp_directory_path() / ("parking-autopilot-" + std::to_string(getpid()));
    fs::create_directories(scratch_ / "Prefabs/Cars");
    std::ofstream(scratch_ / kCarPrefab) << kStandInCar;
    engine::scene::Resources::addContentRoot(scratch_);
  }

  // Plays the mission as the menu starts it; false when it had no result in time.
  bool play(int mission, int difficulty) {
    IO::State::setLoadCar(1);
    IO::State::setLoadTheme(0);
    IO::State::setLoadMission(mission);
    IO::Settings::setDifficulty(difficulty);
    game::autopilot::AutopilotCarController::enabledForRun = true;
    if (!engine::scene::SceneManager::loadSceneNow(kScene)) return false;
    for (int frame = 0; frame < static_cast<int>(kGiveUpSeconds / kFrame); ++frame) {
      step(1, kFrame);
      if (MissionOutcome::isFinal()) return true;
    }
    return false;
  }

  // Where the car's parking points stand against the current zone's, when a run goes wrong.
  static std::string alignment() {
    using engine::core::GameObject;
    GameObject* front = GameObject::find("point_frontal");
    GameObject* rear = GameObject::find("point_rear");
    std::string text;
    for (auto* zone : engine::core::World::current().findObjectsOfType<game::mission::ParkingZoneController>()) {
      if (!zone->test_front || !zone->test_rear || !front || !rear) continue;
      auto d = [](const engine::core::Vector3& a, const engine::core::Vector3& b) {
        return std::to_string(engine::core::Vector3::distance(a, b));
      };
      text += "zone " + std::to_string(zone->id) + ": front " + d(front->transform().position(), zone->test_front->position()) +
              " m, rear " + d(rear->transform().position(), zone->test_rear->position()) + " m; ";
    }
    return text;
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
  std::unique_ptr<engine::audio::AudioSystem> audio_;
  fs::path scratch_;
};

TEST_P(AutopilotMissionTest, WinsTheTrack) {
  const Case c = GetParam();
  ASSERT_TRUE(play(c.mission, c.difficulty)) << "no result after " << kGiveUpSeconds << " s; " << alignment();
  EXPECT_EQ(MissionOutcome::result(), MissionOutcome::Result::Won) << MissionOutcome::line();
  if (c.difficulty == 2) {
    EXPECT_GE(MissionOutcome::rank(), 2) << MissionOutcome::line();
  }
  std::cout << "M" << c.mission << " difficulty " << c.difficulty << ": " << MissionOutcome::line() << "\n";
}

std::vector<Case> allTracks(int difficulty) {
  std::vector<Case> cases;
  for (int m = 1; m <= 18; ++m) cases.push_back({m, difficulty});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Normal, AutopilotMissionTest, ::testing::ValuesIn(allTracks(1)), caseName);
INSTANTIATE_TEST_SUITE_P(Hard, AutopilotMissionTest, ::testing::ValuesIn(allTracks(2)), caseName);

}  // namespace
