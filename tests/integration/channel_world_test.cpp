// The canal district's world as the generated scenes carry it, loaded the way the menu starts a
// mission: the blinking lamps switch their lens on and off and the canal's water scrolls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/world/channel_blink_light.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::render::MeshRenderer;
using game::data::IO;
using game::world::ChannelBlinkLight;

constexpr float kFrame = 1.0f / 60.0f;

class ChannelWorldTest : public parking::testing::GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    options.preferences = parking::testing::borrowed(store_);
    options.device = parking::testing::borrowed(device_);
  }

  // The first car's mission of the canal district, the car left standing.
  void load(int mission) {
    IO::State::setLoadCar(1);
    IO::State::setLoadTheme(1);
    IO::State::setLoadMission(mission);
    IO::Settings::setDifficulty(1);
    game::autopilot::AutopilotCarController::enabledForRun = false;
    ASSERT_TRUE(engine::scene::SceneManager::loadSceneNow(IO::State::getLoadString()));
  }

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_;
};

TEST_F(ChannelWorldTest, BlinkingLampsSwitchTheirLensAndTheWaterScrolls) {
  load(1);
  auto lamps = engine::core::World::current().findObjectsOfType<ChannelBlinkLight>();
  ASSERT_FALSE(lamps.empty());
  struct Seen {
    MeshRenderer* lens;
    bool on = false, off = false;
  };
  std::vector<Seen> blinking;
  for (ChannelBlinkLight* lamp : lamps) {
    if (lamp->LightOption != ChannelBlinkLight::LightOptions::Blink) continue;
    auto* lens = lamp->transform().find("light");
    ASSERT_NE(lens, nullptr) << lamp->gameObject().name();
    blinking.push_back({lens->gameObject().getComponent<MeshRenderer>()});
  }
  ASSERT_FALSE(blinking.empty()) << "the district has blinking lamps";

  GameObject* water = GameObject::find("District/water");
  ASSERT_NE(water, nullptr);
  auto material = water->getComponent<MeshRenderer>()->material();
  ASSERT_TRUE(material);
  step(1, kFrame);
  const float firstOffset = material->mainTextureOffset().x;

  // The longest start delay is four seconds, a blink lasts 1.2 s.
  for (int frame = 0; frame < 7 * 60; ++frame) {
    step(1, kFrame);
    for (Seen& s : blinking) {
      ASSERT_NE(s.lens, nullptr);
      (s.lens->enabled() ? s.on : s.off) = true;
    }
  }
  for (const Seen& s : blinking) {
    EXPECT_TRUE(s.on && s.off) << s.lens->gameObject().transform().parent()->gameObject().name() << " on " << s.on
                               << ", off " << s.off;
  }
  EXPECT_NE(material->mainTextureOffset().x, firstOffset) << "the water stands still";
}

}  // namespace
