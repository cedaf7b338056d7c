#include "app/application.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/frame_rate_readout.h"
#include "app/prefs_command.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/gui_test_scene.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_committer.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_test_scene.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/drive_test_scene.h"
#include "game/data/io.h"
#include "game/mission/mission_outcome.h"
#include "game/registry.h"
#include "game/vehicle/autopilot_car_controller.h"

namespace parking::app {

namespace core = engine::core;
namespace platform = engine::platform;

struct Application::Services {
  platform::HeadlessDeviceServices device;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  platform::PreferenceCommitter committer;
  std::unique_ptr<platform::CurlHttpClient> http;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<engine::audio::AudioSystem> audio;
  std::unique_ptr<FrameRateReadout> frameRate;

  ~Services() {
    core::World::current().reset();
    platform::PreferenceStore::setCurrent(nullptr);
    platform::HttpClient::setCurrent(nullptr);
    platform::DeviceServices::setCurrent(nullptr);
  }
};

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() = default;

int Application::run() {
  core::Log::addTerminalSink();
  if (options_.logFile && !core::Log::addFileSink(options_.logFile->string())) {
    std::cerr << "parking: cannot write the log file " << *options_.logFile << "\n";
    return 1;
  }
  if (options_.prefsCommand) {
    std::filesystem::path folder = options_.dataDir.value_or(platform::HeadlessDeviceServices::defaultDataFolder());
    return runPrefsCommand(folder, options_.prefsArgs, std::cout, std::cerr);
  }
  if (options_.headless && options_.screenshot) {
    std::cerr << "parking: --screenshot needs the window (run without --headless, e.g. under xvfb-run)\n";
    return 2;
  }
  services_ = std::make_unique<Services>();
  int status = setUp() ? -1 : 1;
  if (status < 0) {
    std::string scene;
    status = chooseFirstScene(scene) ? -1 : 2;
    if (status < 0) status = engine::scene::SceneManager::loadSceneNow(scene) ? loop() : 1;
  }
  services_.reset();
  return status;
}

bool Application::setUp() {
  Services& s = *services_;
  core::Random::shared().setSeed(options_.seed);
  core::Screen::setSize(options_.width, options_.height);
  if (options_.quality) engine::render::QualitySettings::setLevel(*options_.quality);

  if (options_.language) s.device.setSystemLanguage(*options_.language);
  if (options_.dataDir) s.device.setDataFolder(*options_.dataDir);
  platform::DeviceServices::setCurrent(&s.device);

  auto store = platform::SqlitePreferenceStore::open(s.device.dataFolder());
  if (!store) {
    std::cerr << "parking: " << store.error() << "\n";
    return false;
  }
  s.store = std::move(store.value());
  platform::PreferenceStore::setCurrent(s.store.get());
  s.http = std::make_unique<platform::CurlHttpClient>();
  platform::HttpClient::setCurrent(s.http.get());

  engine::scene::Resources::addContentRoot(std::filesystem::path(PARKING_SOURCE_DIR) / "content");
  engine::scene::Resources::addContentRoot(PARKING_GENERATED_CONTENT_DIR);
  game::registerAllTypes();
  engine::physics::LayerSettings::loadFromContent();
  engine::input::Input::loadInputMapFromContent();
  engine::render::registerRenderTestScene();
  engine::gui::registerGuiTestScene();
  engine::vehicle::registerDriveTestScene();

  core::World& world = core::World::current();
  engine::input::Input::install();
  world.addSystem(&engine::physics::PhysicsWorld::current());
  world.addSystem(&engine::render::Renderer::current());
  engine::gui::GuiLayer::install();
  s.frameRate = std::make_unique<FrameRateReadout>(options_.fps);
  world.addSystem(s.frameRate.get());
  world.addSystem(&s.committer);

  if (!options_.headless) {
    platform::WindowOptions wo;
    wo.width = options_.width;
    wo.height = options_.height;
    std::string error;
    s.window = platform::Window::open(wo, &error);
    if (!s.window) {
      std::cerr << "parking: cannot open the window: " << error << "\n";
      return false;
    }
  }
  s.audio = std::make_unique<engine::audio::AudioSystem>(engine::audio::AudioSystem::openBackend(
      options_.headless ? engine::audio::AudioOutput::None : engine::audio::AudioOutput::Device));
  world.addSystem(s.audio.get());

  if (options_.inputScript) {
    auto script = engine::input::InputScript::load(*options_.inputScript);
    if (!script.ok()) {
      for (const std::string& e : script.errors()) std::cerr << e << "\n";
      return false;
    }
    engine::input::Input::playScript(std::move(script));
  }
  return true;
}

// Without --scene the run opens the selected mission; the selection options pick it, as the
// mission menu would (car 1, Carpark, mission 1 unless told otherwise).
void Application::applySelection() {
  using game::data::IO;
  if (options_.difficulty) IO::Settings::setDifficulty(*options_.difficulty);
  if (options_.scene && !options_.car && !options_.theme && !options_.mission) return;
  IO::State::setLoadCar(options_.car.value_or(1));
  IO::State::setLoadTheme(options_.theme.value_or(0));
  IO::State::setLoadMission(options_.mission.value_or(1));
}

bool Application::chooseFirstScene(std::string& name) {
  applySelection();
  game::mission::MissionOutcome::reset();
  game::vehicle::AutopilotCarController::enabledForRun = options_.autopilot;
  name = options_.scene.value_or(game::data::IO::State::getLoadString());
  if (!engine::scene::SceneManager::exists(name)) {
    std::cerr << "parking: there is no scene named '" << name << "'\n";
    return false;
  }
  return true;
}

int Application::loop() {
  Services& s = *services_;
  core::World& world = core::World::current();
  const float headlessStep = 1.0f / 60.0f;
  long frameLimit = -1;
  if (options_.frames) frameLimit = *options_.frames;
  if (options_.seconds) frameLimit = static_cast<long>(std::ceil(*options_.seconds / headlessStep - 1e-6));
  // An autopilot run ends with its mission; the mission clock ends every mission within this.
  if (options_.autopilot && frameLimit < 0) frameLimit = static_cast<long>(kAutopilotSeconds / headlessStep);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
    float dt = headlessStep;
    if (s.window) {
      s.window->pollEvents();
      if (s.window->quitRequested()) break;
      Clock::time_point now = Clock::now();
      // A screenshot run keeps the fixed step, so that its picture does not depend on the
      // machine's speed.
      if (!options_.screenshot) dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world.frame(dt);
    engine::scene::SceneManager::poll();
    if (s.device.quitRequested()) break;
    // A screenshot of an autopilot run may show the result dialogs: it runs to its last frame.
    if (options_.autopilot && !options_.screenshot && game::mission::MissionOutcome::isFinal()) break;
    bool lastFrame = frameLimit >= 0 && frame + 1 == frameLimit;
    if (lastFrame && options_.screenshot) {
      if (!engine::render::Renderer::current().saveScreenshot(*options_.screenshot)) {
        std::cerr << "parking: cannot write the screenshot " << *options_.screenshot << "\n";
        return 1;
      }
    }
    if (s.window) s.window->swap();
  }
  s.store->commit();
  if (options_.autopilot) return reportOutcome();
  return 0;
}

int Application::reportOutcome() const {
  if (!game::mission::MissionOutcome::isFinal()) {
    std::cerr << "parking: the mission did not end within the run's frames\n";
    return 1;
  }
  std::cout << game::mission::MissionOutcome::line() << std::endl;
  return 0;
}

}  // namespace parking::app
