#pragma once
// A fresh run of the booted game for mission tests: in-memory preferences, a headless device, a
// recording plug-in bridge, held usage reports and the content. loadCarpark() loads the generated
// mission scene "Carpark_Common" as the game does, and the level run places the real car from its
// prefab. Which scene a dialog asks for next is SceneManager::lastRequestedScene().
#include <memory>
#include <string>
#include <vector>

#include "engine/android/recording_java_bridge.h"
#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/input/key_code.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "game/mission/level_controller.h"
#include "game/mission/zone_id.h"
#include "tests/support/game_fixture.h"

namespace parking::testing {

// Keeps every request open; the test reads the addresses.
class HeldHttpClient final : public engine::platform::HttpClient {
 public:
  std::shared_ptr<engine::platform::HttpRequest> get(std::string url, engine::platform::HttpOptions) override {
    urls.push_back(url);
    requests.push_back(std::make_shared<engine::platform::HttpRequest>(std::move(url)));
    return requests.back();
  }
  std::vector<std::string> urls;
  std::vector<std::shared_ptr<engine::platform::HttpRequest>> requests;
};

class MissionFixture : public GameFixture {
 protected:
  void configure(engine::runtime::RuntimeOptions& options) override;
  // A new run on a screen of this size; the store, the device, the bridge and the reports stay.
  void setScreen(int width, int height);

  // Stores the selection and difficulty the mission scene reads.
  void select(int car, int theme, int mission, int difficulty);
  // Loads the generated scene as the menu's loader does; the level run starts in the first frame
  // and picks the track and the car from the selection. Its usage reports go to the held client.
  void loadCarpark(const std::string& name = "Carpark_Common");
  // Gives the scene's level run the held client's address for its usage reports (again after a
  // reload).
  void routeReports();
  // Runs frames until the countdown is over.
  void runCountdown();

  game::mission::LevelController& level();
  engine::core::GameObject& car();
  // Puts the car at a place with a yaw, in one step: the body ("Player/Car") comes to `at` across
  // the floor, raised by the car template's own height, and stands still.
  void placeCar(engine::core::Vector3 at, float yaw = 0.0f);
  // Where a zone of the active track lies, by its id.
  engine::core::Vector3 zoneAt(int id);
  // A zone of the active track by its id.
  engine::core::GameObject* zone(int id);
  // Presses mouse button 0 at a text button's centre in the next frame, and lets it go after.
  void click(const game::mission::LevelController::Button& button);
  void clickAt(engine::core::Vector2 point);
  void pressKeyUp(engine::input::KeyCode key);
  // Elapsed mission seconds to report: moves the clock's start so that E = seconds.
  void setElapsed(float seconds);

  int countObjects(const std::string& name) const;
  int reports(const std::string& state) const;

  engine::platform::MemoryPreferenceStore store_;
  engine::platform::HeadlessDeviceServices device_ = [] {
    engine::platform::HeadlessDeviceServices d;
    d.setSystemLanguage("English");
    return d;
  }();
  engine::android::RecordingJavaBridge bridge_;
  HeldHttpClient http_;
  int width_ = 1280;
  int height_ = 720;

};

}  // namespace parking::testing
