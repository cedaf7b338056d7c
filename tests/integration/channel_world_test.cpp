// The canal district's world as the generated scenes carry it, loaded the way the menu starts a
// mission: the blinking lamps switch their lens on and off and the canal's water scrolls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/autopilot/autopilot_car_controller.h"
#include "game/data/io.h"
#include "game/world/channel_blink_light.h"
#include "game/world/sun_environment.h"
#include "engine/core/quaternion.h"
#include "engine/physics/rigidbody.h"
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

// The low sun ahead hides behind the tunnel's lintels: in the tunnel it glides down to the tunnel's
// quarter, and back on the open quay, looking along the street, it comes back.
TEST_F(ChannelWorldTest, TheSunDimsInTheTunnelAndComesBackInTheOpen) {
  IO::Settings::setQuality(2);  // the lowest level drops the sun effect
  load(3);
  auto suns = engine::core::World::current().findObjectsOfType<game::world::SunEnvironment>();
  ASSERT_EQ(suns.size(), 1u);
  game::world::SunEnvironment& sun = *suns.front();
  step(10, kFrame);
  GameObject* player = GameObject::find("Player");
  ASSERT_NE(player, nullptr);
  auto place = [&](engine::core::Vector3 at, float yaw) {
    for (int frame = 0; frame < 8 * 60; ++frame) {
      // Held in place while the camera settles behind it and the sun glides.
      player->transform().setPosition(at);
      player->transform().setRotation(engine::core::Quaternion::euler(0.0f, yaw, 0.0f));
      for (auto* rb : player->getComponentsInChildren<engine::physics::Rigidbody>()) {
        rb->transform().setPosition(at + engine::core::Vector3{0.0f, 0.6f, 0.0f});
        rb->transform().setRotation(player->transform().rotation());
        rb->setVelocity({});
        rb->setAngularVelocity({});
      }
      step(1, kFrame);
    }
  };
  place({45.0f, 0.0f, -10.0f}, 90.0f);  // in the tunnel, facing its east mouth
  ASSERT_TRUE(sun.started) << "the sun found the player's car";
  ASSERT_NE(sun.cam, nullptr) << "and a camera to look through";
  EXPECT_TRUE(sun.hitted && sun.tunnel) << "the view test meets the far lintel; camera at "
                                        << sun.cam->transform().position().x << ","
                                        << sun.cam->transform().position().y << ","
                                        << sun.cam->transform().position().z;
  EXPECT_NEAR(sun.iCurrent, game::world::SunEnvironment::wantedFor(game::world::SunEnvironment::stateCollection::Tunnel),
              0.02f);

  place({46.0f, 0.0f, 11.2f}, 90.0f);  // on the north quay, looking east down the open street
  EXPECT_FALSE(sun.hitted);
  EXPECT_NEAR(sun.iCurrent, 1.0f, 0.02f);
}

}  // namespace
