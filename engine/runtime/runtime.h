#pragma once
// One run of the game's runtime: it owns the world, physics, renderer, 2D draw list, GUI layer,
// input, resources, scenes, audio, the window and the platform services, and every piece of
// per-run state behind the services' static calls (World::current(), Input::getKey,
// Resources::load, SceneManager::loadScene, PreferenceStore::current() ...), which reach the
// runtime that exists. Only one exists at a time. Its destructor is the one reset: a runtime made
// after another one was destroyed starts from a pristine state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/heap_trimmer.h"
#include "engine/runtime/runtime_options.h"

namespace engine::audio {
class AudioSystem;
}
namespace engine::core {
class FrameSystem;
class Random;
class World;
}  // namespace engine::core
namespace engine::gui {
class GuiLayer;
}
namespace engine::physics {
class PhysicsWorld;
}
namespace engine::platform {
class PreferenceCommitter;
}  // namespace engine::platform
namespace engine::window {
class Window;
}  // namespace engine::window
namespace engine::render {
class DrawList2D;
class Renderer;
}  // namespace engine::render

namespace engine::runtime {

class Runtime {
 public:
  // Sets every service up for a run. A window that cannot open leaves window() null, with the
  // reason in windowError(); the rest of the runtime works headless then.
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that exists; a call without one ends the program with a message.
  static Runtime& current();
  static bool exists();

  // One frame of `dt` seconds of real time, then the scene manager finishes background loads.
  void frame(float dt);

  // Called when the runtime goes, after the world emptied and before the services reset, in the
  // reverse order of registration: the game ties its own per-run state to the runtime here.
  void atTeardown(std::function<void()> hook);

  const RuntimeOptions& options() const { return options_; }
  core::World& world() { return *world_; }
  const HeapTrimmer& heapTrimmer() const { return heapTrimmer_; }
  physics::PhysicsWorld& physics() { return *physics_; }
  render::Renderer& renderer() { return *renderer_; }
  render::DrawList2D& drawList() { return *drawList_; }
  audio::AudioSystem& audio() { return *audio_; }
  core::Random& random() { return *random_; }
  // Null when headless or when the window could not open.
  window::Window* window() { return window_.get(); }
  const std::string& windowError() const { return windowError_; }
  platform::PreferenceStore& preferences() { return *options_.preferences; }
  platform::HttpClient& http() { return *options_.http; }
  android::JavaBridge& bridge() { return *options_.bridge; }
  platform::DeviceServices& device() { return *options_.device; }

 private:
  void makeDefaultServices();
  void installServices();
  void registerEngineTypes();
  void addFrameSystems();
  void openWindow();
  void resetServices();

  RuntimeOptions options_;
  std::unique_ptr<core::Random> random_;
  std::unique_ptr<core::World> world_;
  HeapTrimmer heapTrimmer_;
  std::unique_ptr<physics::PhysicsWorld> physics_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::DrawList2D> drawList_;
  std::unique_ptr<gui::GuiLayer> guiLayer_;
  std::unique_ptr<audio::AudioSystem> audio_;
  std::unique_ptr<platform::PreferenceCommitter> committer_;
  std::unique_ptr<window::Window> window_;
  // The drawing of the desktop stand-in's ads, when the runtime made the desktop bridge.
  std::shared_ptr<core::FrameSystem> adOverlay_;
  std::string windowError_;
  std::vector<std::function<void()>> teardown_;
};

}  // namespace engine::runtime
