/*
 * Reads a car prefab from a JSON string, builds it into live objects and checks that the values
 * written in the text arrive in the matching C++ members. The suite first registers the component
 * types, since the prefab refers to them by name; the test then parses, requires a clean result,
 * builds, and looks up each component on the car or one of its children. Nested records, enum
 * names, lists, curve keys and references to child objects are all covered. The prefab text and
 * the expectations form a pair, so changing a checked value in one means changing it in the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/gui/gui_layer.h"
#include "engine/physics/registration.h"
#include "engine/render/render_types.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/scene_file_source.h"
#include "engine/scene/scene_reader.h"
#include "engine/vehicle/registration.h"
#include "game/vehicle/axis_car_controller.h"
#include "game/vehicle/camera_controller.h"
#include "game/vehicle/car_behavior.h"
#include "game/vehicle/car_sound_controller.h"
#include "game/vehicle/mobile_car_controller.h"
#include "game/vehicle/vehicle_types.h"
#include "game/world/car_glow.h"
#include "game/world/scene_glow.h"
#include "game/world/world_types.h"
#include "tests/game/vehicle/vehicle_game_fixture.h"

namespace {

using engine::core::GameObject;

// A car prefab that sets a field of every record and names enum values, as car prefabs do.
constexpr const char* kCarPrefab = R"({
  "name": "Car",
  "components": [
    {"type": "CarBehavior", "fields": {
      "driveAssistance": {"useMode": "ProfileB", "gearProfileA": [
        {"name": "R", "shiftDownRpm": 1000, "shiftUpRpm": 5000, "accelCurve": {"keys": [[0, 0.3], [1, 0.9]]}}]},
      "skidSmoke": {"minSlipTime": 1.5},
      "lightFx": {"brakeLights": "BrakeLights", "brakeGlow": ["BrakeLights/Glow"], "blinkThreshold": 0.7}}},
    {"type": "CarSoundController", "fields": {
      "Idle": {"source": "Idle", "volume": 0.8}, "EngineBlend": {"type": "TurboInjection", "volume": 0.3},
      "blinker": {"On": "Idle"}, "allSources": ["Idle"]}},
    {"type": "MobileCarController", "fields": {
      "throttleButton": {"texture": "Throttle"}, "steeringWheel": {"maximumAngle": 450, "deltaPivot": [2, 3]}}},
    {"type": "AxisCarController", "fields": {"throttleAxis": "Gas", "normalizeThrottleInput": true}}
  ],
  "children": [
    {"name": "BrakeLights", "components": [{"type": "MeshRenderer"}], "children": [
      {"name": "Glow", "components": [{"type": "MeshRenderer"}, {"type": "qxCarGlow", "fields": {
        "handleAs": "Instance", "Intensity": {"changeType": "Fade", "initial": 0.9},
        "AutoDisabling": {"DisableType": "Delta", "deviationAnge": 45}, "Zoom": {"enable": true, "maxDist": 8}}}]}]},
    {"name": "Idle", "components": [{"type": "AudioSource"}]},
    {"name": "Throttle", "components": [{"type": "ScreenTexture"}]},
    {"name": "cam", "components": [{"type": "Camera"}, {"type": "CameraController", "fields": {
      "ViewMode": "Static", "DefaultValues": {"Distance": 7}, "BonnetValues": {"Fov": 40},
      "NearValues": {"enable": true, "range": 2}, "StaticValues": {"testMode": true}}}]},
    {"name": "Lamp", "components": [{"type": "qxSceneGlow", "fields": {"DisableType": "Fade", "visibilityRange": 90}}]}
  ]
})";

class VehicleTypesTest : public parking::testing::VehicleGameFixture {
 protected:
  // GoogleTest runs this once, before the first test's own set-up, so the registrations are in
  // place before the prefab is parsed. The prefab mixes engine components such as AudioSource with
  // game ones such as CarBehavior, so both sides have to register.
  static void SetUpTestSuite() {
    engine::scene::registerSceneFiles();
    engine::render::registerRenderTypes();
    engine::gui::GuiLayer::registerTypes();
    engine::audio::AudioSystem::registerTypes();
    engine::physics::registerTypes();
    engine::vehicle::registerTypes();
    game::vehicle::registerVehicleTypes();
    game::world::registerWorldTypes();
  }
};

TEST_F(VehicleTypesTest, CarPrefabsCanSetEveryRecordAndNameTheEnums) {
  // Capturing starts before the parse, so that what the reader logs is caught.
  engine::core::LogCapture log;
  auto read = engine::scene::SceneReader::parsePrefab(kCarPrefab, "Prefabs/Cars/Test.json");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->problems, 0);
  // Each logged line becomes a failure of its own, which puts its text in the test report. The
  // loop runs before build(), so messages logged while building are not checked here.
  for (const std::string& line : log.texts()) ADD_FAILURE() << line;
  GameObject* car = read->blueprint->build().front();

  auto* cb = car->getComponent<game::vehicle::CarBehavior>();
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(cb->driveAssistance.useMode, game::vehicle::CarBehavior::DriveAssistance::UseMode::ProfileB);
  // A fatal check, because the lines below index element 0.
  ASSERT_EQ(cb->driveAssistance.gearProfileA.size(), 1u);
  EXPECT_FLOAT_EQ(cb->driveAssistance.gearProfileA[0].shiftUpRpm, 5000.0f);
  // The curve's keys are (0, 0.3) and (1, 0.9). Sampling at 1 lands on the last key, so the result
  // doesn't depend on the shape between the keys.
  EXPECT_NEAR(cb->driveAssistance.gearProfileA[0].accelCurve.evaluate(1.0f), 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(cb->skidSmoke.minSlipTime, 1.5f);
  EXPECT_FLOAT_EQ(cb->lightFx.blinkThreshold, 0.7f);
  // The prefab gives this path relative to the car, "BrakeLights", while find() takes it from the
  // root. Comparing pointers proves the field refers to the built child itself.
  EXPECT_EQ(cb->lightFx.brakeLights.get(), GameObject::find("Car/BrakeLights"));
  ASSERT_EQ(cb->lightFx.brakeGlow.size(), 1u);
  // The prefab lists an object path, "BrakeLights/Glow", but the field yields the glow component
  // on that object.
  auto* glow = cb->lightFx.brakeGlow[0].get();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->handleAs, game::world::CarGlow::HandlingType::Instance);
  EXPECT_EQ(glow->AutoDisabling.DisableType, game::world::CarGlow::AutoDisablingParam::DisablingType::Delta);
  EXPECT_FLOAT_EQ(glow->AutoDisabling.deviationAnge, 45.0f);
  EXPECT_EQ(glow->Intensity.changeType, game::world::CarGlow::IntensityParam::ChangeType::Fade);
  EXPECT_FLOAT_EQ(glow->Zoom.maxDist, 8.0f);

  auto* sound = car->getComponent<game::vehicle::CarSoundController>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->EngineBlend.type, game::vehicle::CarSoundController::EngineBlending::Type::TurboInjection);
  EXPECT_FLOAT_EQ(sound->Idle.volume, 0.8f);
  // This source, the blinker's On and the allSources entry all name the same child, "Idle". The
  // checks show that the references are set, not which object they reach.
  EXPECT_TRUE(sound->Idle.source);
  EXPECT_TRUE(sound->blinker.On);
  EXPECT_EQ(sound->allSources.size(), 1u);

  auto* mobile = car->getComponent<game::vehicle::MobileCarController>();
  ASSERT_NE(mobile, nullptr);
  EXPECT_TRUE(mobile->throttleButton.texture);
  EXPECT_FLOAT_EQ(mobile->steeringWheel.maximumAngle, 450.0f);
  // A vector is written as an array in the prefab: [2, 3] gives x = 2 and y = 3.
  EXPECT_EQ(mobile->steeringWheel.deltaPivot, engine::core::Vector2(2, 3));
  auto* axis = car->getComponent<game::vehicle::AxisCarController>();
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->throttleAxis, "Gas");
  EXPECT_TRUE(axis->normalizeThrottleInput);

  // The camera controller sits on the child "cam", so it is fetched by path and not from the car.
  auto* rig = GameObject::find("Car/cam")->getComponent<game::vehicle::CameraController>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->ViewMode, game::vehicle::CameraController::ViewModes::Static);
  EXPECT_FLOAT_EQ(rig->DefaultValues.Distance, 7.0f);
  EXPECT_FLOAT_EQ(rig->BonnetValues.Fov, 40.0f);
  EXPECT_TRUE(rig->NearValues.enable);
  EXPECT_FLOAT_EQ(rig->NearValues.range, 2.0f);
  EXPECT_TRUE(rig->StaticValues.testMode);
  auto* lamp = GameObject::find("Car/Lamp")->getComponent<game::world::SceneGlow>();
  ASSERT_NE(lamp, nullptr);
  // "Fade" also appears in the car glow's Intensity record, where it belongs to a different enum,
  // so the name has to be resolved by the field's own type.
  EXPECT_EQ(lamp->DisableType, game::world::SceneGlow::DisableTypeCollection::Fade);
  EXPECT_FLOAT_EQ(lamp->visibilityRange, 90.0f);
}

}  // namespace
