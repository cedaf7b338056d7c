#include "app/application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/demos/demo_scenes.h"
#include "app/frame_rate_readout.h"
#include "app/prefs_command.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/curl_http_client.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/resource_path.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/window.h"
#include "game/boot.h"
#include "game/data/io.h"
#include "game/data/preference_merge.h"
#include "game/flow/launch_steps.h"
#include "game/mission/mission_outcome.h"
#include "game/autopilot/autopilot_car_controller.h"

namespace parking::app {

namespace core = engine::core;
namespace platform = engine::platform;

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
  int status = setUp() ? -1 : 1;
  if (status < 0) {
    std::string scene;
    status = chooseFirstScene(scene) ? -1 : 2;
    if (status < 0) status = engine::scene::SceneManager::loadSceneNow(scene) ? loop() : 1;
  }
  runtime_.reset();
  if (consent_) consent_->remember();
  return status;
}

bool Application::setUp() {
  auto device = std::make_shared<platform::HeadlessDeviceServices>();
  if (options_.language) device->setSystemLanguage(*options_.language);
  if (options_.dataDir) device->setDataFolder(*options_.dataDir);
  auto store = platform::SqlitePreferenceStore::open(device->dataFolder());
  if (!store) {
    std::cerr << "parking: " << store.error() << "\n";
    return false;
  }

  engine::runtime::RuntimeOptions ro;
  ro.headless = options_.headless;
  ro.width = options_.width;
  ro.height = options_.height;
  ro.contentRoots = game::contentRoots();
  store_ = std::shared_ptr<platform::SqlitePreferenceStore>(std::move(store.value()));
  store_->setMergePolicy(&game::data::PreferenceMerge::ruleFor);
  ro.preferences = store_;
  ro.http = std::make_shared<platform::CurlHttpClient>();
  ro.device = device;
  consent_ = std::make_unique<DesktopConsentService>(device->dataFolder(), options_.headless);
  ro.adPlugin = consent_->plugin();
  ro.seed = options_.seed;
  ro.audio = options_.headless ? engine::audio::AudioOutput::None : engine::audio::AudioOutput::Device;
  runtime_ = std::make_unique<engine::runtime::Runtime>(std::move(ro));
  if (!options_.headless && !runtime_->window()) {
    std::cerr << "parking: cannot open the window: " << runtime_->windowError() << "\n";
    return false;
  }
  game::boot(*runtime_);
  game::data::IO::setReportBase(options_.usageReports.value_or(""));
  demos::registerDemoScenes();
  // The world's set-up (lightmaps, lamps, parked cars' paint) reads the same level as the renderer.
  if (options_.quality) {
    engine::render::QualitySettings::setLevel(*options_.quality);
    game::data::IO::Settings::setQualityForRun(*options_.quality);
  }
  frameRate_ = std::make_unique<FrameRateReadout>(options_.fps);
  runtime_->world().addSystem(frameRate_.get());

  if (options_.inputScript) {
    auto script = engine::input::InputScript::load(*options_.inputScript);
    if (!script) {
      std::cerr << script.error() << "\n";
      return false;
    }
    engine::input::Input::playScript(std::move(script).value());
  }
  return true;
}

// A run without --scene or selection options starts where a player's launch does, in the
// start-up scene. The selection options open that mission directly, as the mission menu would
// (car 1, Carpark, mission 1 unless told otherwise).
//
// Every other start passes the launch's steps on the stored data first, so that a direct run
// meets the state a player's would (first-start defaults, the one-time patches). A direct run
// then counts as the launch after the first: "FirstStart" is written, so its progress is kept
// for the next run; the privacy dialog still comes at the next launch of the start-up scene,
// since no consent is stored.
void Application::applyLaunchSteps() {
  auto& store = engine::platform::PreferenceStore::current();
  const int backLink = store.hasKey("GsSBL") ? store.getInt("GsSBL") : 0;
  if (game::flow::LaunchSteps::run(backLink)) store.setInt("FirstStart", 1);
}

void Application::applySelection() {
  using game::data::IO;
  if (options_.difficulty) IO::Settings::setDifficulty(*options_.difficulty);
  if (options_.scene && !options_.car && !options_.theme && !options_.mission) return;
  IO::State::setLoadCar(options_.car.value_or(1));
  IO::State::setLoadTheme(options_.theme.value_or(0));
  IO::State::setLoadMission(options_.mission.value_or(1));
}

bool Application::chooseFirstScene(std::string& name) {
  const bool selected = options_.car || options_.theme || options_.mission;
  if (!options_.scene && !selected) {
    if (options_.difficulty) game::data::IO::Settings::setDifficulty(*options_.difficulty);
    name = kStartScene;
  } else {
    if (options_.scene != kStartScene) applyLaunchSteps();
    applySelection();
    name = options_.scene.value_or(game::data::IO::State::getLoadString());
  }
  game::autopilot::AutopilotCarController::enabledForRun = options_.autopilot;
  if (engine::core::Status checked = engine::scene::checkResourcePath(name); !checked) {
    std::cerr << "parking: --scene: " << checked.error() << "\n";
    return false;
  }
  if (!engine::scene::SceneManager::exists(name)) {
    std::cerr << "parking: there is no scene named '" << name << "'\n";
    return false;
  }
  return true;
}

int Application::loop() {
  engine::runtime::Runtime& runtime = *runtime_;
  engine::window::Window* window = runtime.window();
  const float headlessStep = 1.0f / 60.0f;
  long frameLimit = -1;
  if (options_.frames) frameLimit = *options_.frames;
  if (options_.seconds)
    frameLimit = std::max(1L, static_cast<long>(std::ceil(*options_.seconds / headlessStep - 1e-6)));
  const bool runLengthGiven = frameLimit >= 0;
  // An autopilot run ends with its mission; the mission clock ends every mission within this.
  if (options_.autopilot && frameLimit < 0) frameLimit = static_cast<long>(kAutopilotSeconds / headlessStep);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
    float dt = headlessStep;
    if (window) {
      window->pollEvents();
      if (window->quitRequested()) break;
      Clock::time_point now = Clock::now();
      // A screenshot run keeps the fixed step, so that its picture does not depend on the
      // machine's speed.
      if (!options_.screenshot) dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    runtime.frame(dt);
    if (runtime.device().quitRequested()) break;
    if (game::mission::MissionOutcome::result() == game::mission::MissionOutcome::Result::Unplayable) break;
    if (options_.autopilot && game::mission::MissionOutcome::isFinal()) {
      if (!options_.screenshot) break;
      // A screenshot of an autopilot run shows the result dialogs: without a run length of its
      // own it ends once they have come up.
      if (!runLengthGiven && frameLimit > frame + kResultDialogFrames) frameLimit = frame + kResultDialogFrames;
    }
    bool lastFrame = frameLimit >= 0 && frame + 1 == frameLimit;
    if (lastFrame && options_.screenshot) {
      if (!runtime.renderer().saveScreenshot(*options_.screenshot)) {
        std::cerr << "parking: cannot write the screenshot " << *options_.screenshot << "\n";
        return 1;
      }
    }
    if (window) window->swap();
  }
  finishReports();
  // The last commit waits for the write lock: a result that is printed is a result that is kept.
  core::Status saved = store_->commitChanges(platform::SqlitePreferenceStore::Wait::Yes);
  if (!saved) {
    std::cerr << "parking: cannot save the progress to " << store_->path().string() << ": " << saved.error()
              << "\n";
    return 1;
  }
  if (options_.autopilot || game::mission::MissionOutcome::result() == game::mission::MissionOutcome::Result::Unplayable)
    return reportOutcome();
  return 0;
}

// A usage report sent in the last frames (a mission's end) still reaches its server: frames go on
// while a request is in flight, for at most a few seconds.
void Application::finishReports() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
  while (engine::core::GameObject::find("BackgroundRequest") && Clock::now() < deadline) {
    runtime_->frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int Application::reportOutcome() const {
  using game::mission::MissionOutcome;
  if (MissionOutcome::result() == MissionOutcome::Result::Unplayable) {
    std::cerr << "parking: the mission cannot start: " << MissionOutcome::reason() << "\n";
    return 1;
  }
  if (!game::mission::MissionOutcome::isFinal()) {
    std::cerr << "parking: the mission did not end within the run's frames\n";
    return 1;
  }
  std::cout << game::mission::MissionOutcome::line() << std::endl;
  return 0;
}

}  // namespace parking::app
