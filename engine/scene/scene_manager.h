#pragma once
// Scenes by name. A scene is either built by code registered under its name, or read from a
// scene file by the registered file source. Loading at once replaces the scene at the end of the
// frame; loading in the background prepares it on a worker thread with a progress value and
// switches only when activation is allowed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::scene {

// A scene read and checked, ready to be built into the world on the game thread.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
  virtual void build() = 0;
  // Why the scene cannot be built; empty when it can. A source that has the scene but cannot
  // read it returns a prepared scene carrying only the reason, so the load fails with one line.
  virtual std::string failure() const { return {}; }
};

// Prepares a scene by name, or returns null when it has no such scene. May run on a worker
// thread: it must not touch the world. It may raise `progress` from 0 towards 0.9.
using SceneSource = std::function<std::unique_ptr<PreparedScene>(const std::string& name, std::atomic<float>& progress)>;
// Whether a source has a scene of this name, without preparing it.
using SceneExists = std::function<bool(const std::string& name)>;

class SceneLoad final : public core::AsyncOperation {
 public:
  // 0..0.9 while preparing; stays at 0.9 until activation is allowed; 1 once active.
  float progress() const override { return progress_.load(); }
  bool isDone() const override { return done_.load(); }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }
  bool failed() const { return failed_.load(); }
  // The preparation has finished (successfully or not); activation may still be held back.
  bool isPrepared() const { return prepared_.load(); }

 private:
  friend class SceneManager;
  std::string name_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> done_{false};
  std::atomic<bool> failed_{false};
  std::unique_ptr<PreparedScene> scene_;
};

class SceneManager {
 public:
  // A scene made by code, under its name.
  static void registerBuilder(std::string name, std::function<void()> build);
  // Where scene files come from (the scene file reader registers itself here).
  static void addSource(SceneSource source, SceneExists exists);

  static bool exists(std::string_view name);
  // Replaces the active scene at the end of the current frame. Unknown names are logged and
  // ignored.
  static void loadScene(std::string_view name);
  // Replaces the active scene now (start-up, tests). False for an unknown name.
  static bool loadSceneNow(std::string_view name);
  // Prepares in the background; the switch happens at the end of the first frame after the
  // preparation finished in which allowSceneActivation is set.
  static std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  static const std::string& activeSceneName();
  // How many scenes have been made active so far (a reload of the same scene counts too).
  static uint64_t activations();
  // The name of the last loadScene() request, kept even when no scene has that name (empty
  // before the first one).
  static const std::string& lastRequestedScene();
  static void reloadActiveScene() { loadScene(activeSceneName()); }

  // Called by the frame loop once per frame (after the world's frame) to finish background
  // loads.
  static void poll();

 private:
  friend class runtime::Runtime;
  // Forgets builders, sources and loads (the runtime, when it goes).
  static void reset();
};

}  // namespace engine::scene
