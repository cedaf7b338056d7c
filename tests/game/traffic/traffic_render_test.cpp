// Traffic in the car park drawn in a real window (Mesa's software renderer under Xvfb): the car
// waiting at the corner of the aisle with its brake lights and right turn signal on, and the
// police car with its siren lights; each picture checked coarsely for the lights' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/window/window.h"
#include "game/traffic/npc_light_fx.h"
#include "game/traffic/npc_simple_controller.h"
#include "game/traffic/police_siren.h"
#include "tests/game/mission/mission_fixture.h"

namespace parking::testing {
namespace {

using engine::core::Color;
using engine::core::GameObject;

class TrafficRenderTest : public MissionFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override {
    MissionFixture::configure(options);
    options.headless = false;
    options.width = 1280;
    options.height = 720;
    options.window.width = 1280;
    options.window.height = 720;
  }
  // The renderer stays in the frame: these pictures are its work.
  void prepare(engine::runtime::Runtime& runtime) override { GameFixture::prepare(runtime); }
  void SetUp() override {
    MissionFixture::SetUp();
    window_ = runtime().window();
    ASSERT_NE(window_, nullptr) << "cannot open a window: " << runtime().windowError();
    select(1, 0, 1, 1);
    loadCarpark();
    for (int i = 0; i < 400 && !level().levelHasStarted; ++i) frame();
  }
  void frame() {
    window_->pollEvents();
    world().frame(1.0f / 60.0f);
    window_->swap();
  }
  template <class F>
  bool framesUntil(F done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) frame();
    return done();
  }
  GameObject* car(int n) { return GameObject::find("Tracks/M1/Traffic_" + std::to_string(n) + "/Npc/Car"); }
  bool lit(int n, const std::string& light) { return car(n)->transform().find("Lights/" + light)->gameObject().activeSelf(); }
  // Draws one more frame and reads it back; kept in $PARKING_TRAFFIC_SHOTS when that names a folder.
  std::shared_ptr<engine::render::Texture> shoot(const std::string& name) {
    std::string file = ::testing::TempDir() + name + "_" + std::to_string(::getpid()) + ".png";
    window_->pollEvents();
    world().frame(1.0f / 60.0f);
    EXPECT_TRUE(engine::render::Renderer::current().saveScreenshot(file));
    window_->swap();
    auto read = engine::render::Texture::readFile(file);
    EXPECT_TRUE(read) << read.error();
    if (const char* keep = std::getenv("PARKING_TRAFFIC_SHOTS")) {
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    return read ? read.value() : nullptr;
  }
  // Pixels that match within `radius` pixels of where an object stands on the screen.
  template <class F>
  static int countAround(const engine::render::Texture& shot, const engine::core::Transform& object, int radius,
                         F match) {
    engine::core::Vector3 p = engine::render::Camera::main()->worldToScreenPoint(object.position());
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        int x = static_cast<int>(p.x) + dx, y = shot.height() - 1 - static_cast<int>(p.y) - dy;
        if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
        n += match(shot.pixel(x, y)) ? 1 : 0;
      }
    }
    return n;
  }
  engine::window::Window* window_ = nullptr;
};

TEST_F(TrafficRenderTest, TheWaitingCarShowsItsBrakeLightsAndRightTurnSignal) {
  placeCar(GameObject::find("Tracks/M1/Traffic_1/StartZone")->transform().position());
  frame();
  frame();
  placeCar(zoneAt(1));
  auto* lights = car(1)->getComponent<game::traffic::NpcLightFx>();
  ASSERT_TRUE(framesUntil([&] { return lights->overrideBlinkRight; }, 60 * 25));
  // The player's car behind it in the aisle and a little to its side, facing the same way: the
  // chase view, pulled in by the wall behind, sees its rear beside the player's car.
  engine::core::Vector3 at = car(1)->transform().position();
  placeCar({at.x - 10.0f, at.y, at.z + 1.9f}, 90.0f);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(framesUntil([&] { return lit(1, "indicator_right") && lit(1, "brake"); }, 60));
  for (int i = 0; i < 20 && lit(1, "indicator_right"); ++i) frame();
  ASSERT_TRUE(framesUntil([&] { return lit(1, "indicator_right"); }, 60));
  auto shot = shoot("traffic_brake_and_signal");
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 1280);
  // The player's car hides the lamps of one side; those of the other side must glow.
  auto& lights1 = *car(1)->transform().find("Lights");
  auto glowAround = [&](const std::string& light, auto match) {
    int most = 0;
    for (const char* n : {"_1", "_2"}) {
      most = std::max(most, countAround(*shot, *lights1.find(light + "/" + light + "_glow" + n), 12, match));
    }
    return most;
  };
  int orange = glowAround("indicator_right",
                          [](Color c) { return c.r > 0.8f && c.g > 0.35f && c.g < 0.85f && c.b < 0.45f; });
  int red = glowAround("brake", [](Color c) { return c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; });
  EXPECT_GT(orange, 20) << "the turn signal's glow";
  EXPECT_GT(red, 20) << "the brake lights' glow";
}

TEST_F(TrafficRenderTest, ThePoliceCarShowsItsSirenLights) {
  engine::core::Vector3 at = car(3)->transform().position();
  // From the north aisle, looking south over the empty bays at the police car's front, a little
  // to its side so that the guide's arrow does not cover it.
  placeCar({at.x + 3.0f, at.y, at.z + 10.0f}, 187.0f);
  auto* siren = car(3)->getComponent<game::traffic::PoliceSiren>();
  ASSERT_NE(siren, nullptr);
  siren->mode = game::traffic::PoliceSiren::Mode::Fast;
  for (int i = 0; i < 60; ++i) frame();
  auto shot = shoot("traffic_police_siren");
  ASSERT_NE(shot, nullptr);
  auto& bar = *car(3)->transform().find("Siren");
  int blue = countAround(*shot, *bar.find("LightA"), 25, [](Color c) { return c.b > 0.7f && c.r < 0.6f; });
  int red = countAround(*shot, *bar.find("LightB"), 25, [](Color c) { return c.r > 0.7f && c.g < 0.5f && c.b < 0.6f; });
  EXPECT_GT(blue, 20) << "the blue siren light";
  EXPECT_GT(red, 20) << "the red siren light";
}

}  // namespace
}  // namespace parking::testing
