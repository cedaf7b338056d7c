/*
 * Builds, runs and takes down one run of the engine. The constructor fills the empty options with
 * defaults, points the services' static current pointers at this run's objects, registers the
 * engine's types and hands the frame systems to the world. frame() then drives everything through
 * the world. Those pointers and the world's list of systems are raw, with ownership staying in
 * Runtime, so the teardown order matters: objects first, then hooks, then the static state, and
 * the remaining members last.
 */
#include "engine/runtime/runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/android/desktop_ad_overlay.h"
#include "engine/android/desktop_ad_plugin.h"
#include "engine/android/desktop_java_bridge.h"
#include "engine/android/java_bridge.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_layer.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/registration.h"
#include "engine/platform/headless_device_services.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_committer.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_file_source.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/registration.h"
#include "engine/vehicle/vehicle_setup_loader.h"

namespace engine::runtime {
namespace {

// Set by the constructor and cleared at the end of the destructor, so teardown hooks can still
// call Runtime::current().
Runtime* g_runtime = nullptr;

// The bridge of a desktop run, with the stand-in ad plug-in in it (which outlives the bridge
// that calls it) and the overlay that draws its ads.
struct DesktopHost {
  // Declared first because members are destroyed in reverse order: the overlay, which is built on
  // *plugin, and the bridge go before this reference is dropped.
  std::shared_ptr<android::DesktopAdPlugin> plugin;
  android::DesktopJavaBridge bridge;
  android::DesktopAdOverlay overlay;
  explicit DesktopHost(std::shared_ptr<android::DesktopAdPlugin> p) : plugin(std::move(p)), overlay(*plugin) {
    plugin->install(bridge);
  }
};

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (g_runtime) {
    std::fputs("runtime: a second runtime was made while one exists\n", stderr);
    std::abort();
  }
  // Set before the services are made, so that code running during set-up finds a runtime; its
  // members are still null until makeDefaultServices() fills them.
  g_runtime = this;
  makeDefaultServices();
  installServices();
  registerEngineTypes();
  addFrameSystems();
  // Comes last, as the rest of the set-up does not depend on a window.
  if (!options_.headless) openWindow();
}

Runtime::~Runtime() {
  // Objects go first, while every service they leave is still there.
  world_->reset();
  // Runs the hooks last to first, so one that relies on something registered earlier still finds
  // it.
  for (auto it = teardown_.rbegin(); it != teardown_.rend(); ++it) (*it)();
  teardown_.clear();
  window_.reset();
  audio_.reset();
  // Services not freed here, such as the world and the renderer, go as members after this body,
  // once nothing static points to them.
  resetServices();
  g_runtime = nullptr;
}

Runtime& Runtime::current() {
  if (!g_runtime) {
    std::fputs("runtime: a service was used with no runtime made\n", stderr);
    std::abort();
  }
  return *g_runtime;
}

bool Runtime::exists() { return g_runtime != nullptr; }

void Runtime::frame(float dt) {
  world_->frame(dt);
  // The count is read before poll() runs, so a scene activated by poll() is first counted in the
  // next frame's call.
  heapTrimmer_.afterFrame(scene::SceneManager::activations());
  scene::SceneManager::poll();
}

void Runtime::atTeardown(std::function<void()> hook) { teardown_.push_back(std::move(hook)); }

void Runtime::makeDefaultServices() {
  if (!options_.preferences) options_.preferences = std::make_shared<platform::MemoryPreferenceStore>();
  if (!options_.http) options_.http = platform::HttpClient::none();
  // A bridge given by the caller skips this whole block: adPlugin is left unused and adOverlay_
  // stays null.
  if (!options_.bridge) {
    if (!options_.adPlugin) {
      android::DesktopAdPluginOptions plugin;
      // Without a window no one can close the test interstitial: it closes by itself.
      if (options_.headless) plugin.interstitialShowTime = std::chrono::seconds(1);
      options_.adPlugin = std::make_shared<android::DesktopAdPlugin>(plugin);
    }
    auto host = std::make_shared<DesktopHost>(options_.adPlugin);
    // Both pointers share ownership of the whole DesktopHost while pointing at one member of it,
    // so the host lives until the bridge and the overlay have both been let go.
    options_.bridge = std::shared_ptr<android::JavaBridge>(host, &host->bridge);
    adOverlay_ = std::shared_ptr<core::FrameSystem>(host, &host->overlay);
  }
  if (!options_.device) options_.device = std::make_shared<platform::HeadlessDeviceServices>();
  random_ = std::make_unique<core::Random>(options_.seed);
  world_ = std::make_unique<core::World>();
  physics_ = std::make_unique<physics::PhysicsWorld>();
  renderer_ = std::make_unique<render::Renderer>();
  drawList_ = std::make_unique<render::DrawList2D>();
  guiLayer_ = std::make_unique<gui::GuiLayer>();
  audio_ = std::make_unique<audio::AudioSystem>(audio::AudioSystem::openBackend(options_.audio));
  // Holds on to the store by reference, so it must be made after the default store is in place and
  // go before the store does.
  committer_ = std::make_unique<platform::PreferenceCommitter>(*options_.preferences);
}

void Runtime::installServices() {
  core::Screen::setSize(options_.width, options_.height);
  core::Screen::setViewBottom(0);
  // These are plain pointers that own nothing; resetServices() has to clear each one before the
  // object behind it is freed.
  core::Random::current_ = random_.get();
  core::World::current_ = world_.get();
  physics::PhysicsWorld::current_ = physics_.get();
  render::Renderer::current_ = renderer_.get();
  render::DrawList2D::current_ = drawList_.get();
  platform::PreferenceStore::setCurrent(options_.preferences.get());
  platform::HttpClient::setCurrent(options_.http.get());
  platform::DeviceServices::setCurrent(options_.device.get());
  android::JavaBridge::setCurrent(options_.bridge.get());
  for (const std::filesystem::path& root : options_.contentRoots) scene::Resources::addContentRoot(root);
}

void Runtime::registerEngineTypes() {
  scene::registerSceneFiles();
  render::registerRenderTypes();
  gui::GuiLayer::registerTypes();
  audio::AudioSystem::registerTypes();
  physics::registerTypes();
  vehicle::VehicleSetupLoader::registerLoader();
  vehicle::registerTypes();
}

// In the order the frame runs them: input first, sound and the store's commit last.
void Runtime::addFrameSystems() {
  input::Input::install();
  // The world gets bare pointers, so the systems must outlive its last frame.
  world_->addSystem(physics_.get());
  world_->addSystem(renderer_.get());
  world_->addSystem(guiLayer_.get());
  world_->addSystem(audio_.get());
  world_->addSystem(committer_.get());
  // The stand-in's ads go over everything the game drew.
  if (adOverlay_) world_->addSystem(adOverlay_.get());
}

void Runtime::openWindow() {
  window::WindowOptions wo = options_.window;
  // The options' screen size replaces whatever size the window settings carry, so that the window
  // and core::Screen start out equal.
  wo.width = options_.width;
  wo.height = options_.height;
  // A failure leaves window_ null and the reason in windowError_; the constructor carries on.
  window_ = window::Window::open(wo, &windowError_);
}

// Everything a run may have changed behind the services' static calls goes back to how the
// program started.
void Runtime::resetServices() {
  scene::SceneManager::reset();
  scene::Resources::reset();
  input::Input::reset();
  gui::Gui::restart();
  render::RenderSettings::reset();
  render::Camera::setCurrent(nullptr);
  render::LightmapSettings::clear();
  render::QualitySettings::setLevel(3);
  core::Layers::resetNames();
  audio::AudioListener::setVolume(1.0f);
  // The static pointers are cleared first, so that nothing can reach a platform service through
  // them while the options below let go of it.
  platform::PreferenceStore::setCurrent(nullptr);
  platform::HttpClient::setCurrent(nullptr);
  platform::DeviceServices::setCurrent(nullptr);
  android::JavaBridge::setCurrent(nullptr);
  adOverlay_.reset();
  // With adOverlay_ gone too, this drops the runtime's last hold on a DesktopHost it made.
  options_.bridge.reset();
  options_.adPlugin.reset();
  options_.http.reset();
  options_.device.reset();
  // Goes before the store it was built on.
  committer_.reset();
  options_.preferences.reset();
  // The objects themselves are still alive here; only the static access to them ends.
  core::Random::current_ = nullptr;
  render::DrawList2D::current_ = nullptr;
  render::Renderer::current_ = nullptr;
  physics::PhysicsWorld::current_ = nullptr;
  core::World::current_ = nullptr;
}

}  // namespace engine::runtime
