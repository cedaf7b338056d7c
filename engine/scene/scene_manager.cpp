#include "engine/scene/scene_manager.h"

#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::scene {
namespace {

class BuiltScene final : public PreparedScene {
 public:
  explicit BuiltScene(std::function<void()> build) : build_(std::move(build)) {}
  void build() override { build_(); }

 private:
  std::function<void()> build_;
};

struct Source {
  SceneSource prepare;
  SceneExists exists;
};

struct Pending {
  std::shared_ptr<SceneLoad> load;
  std::thread worker;
};

struct State {
  std::mutex mutex;  // guards builders and sources, read by workers
  std::map<std::string, std::function<void()>, std::less<>> builders;
  std::vector<Source> sources;
  std::string active;
  uint64_t activations = 0;
  std::string requested;
  std::string lastRequested;
  bool requestScheduled = false;
  std::vector<Pending> pending;
};

State& state() {
  static State s;
  return s;
}

std::unique_ptr<PreparedScene> prepare(const std::string& name, std::atomic<float>& progress) {
  State& s = state();
  std::vector<Source> sources;
  {
    std::lock_guard lock(s.mutex);
    auto b = s.builders.find(name);
    if (b != s.builders.end()) return std::make_unique<BuiltScene>(b->second);
    sources = s.sources;
  }
  for (const Source& src : sources) {
    if (src.exists && !src.exists(name)) continue;
    if (auto scene = src.prepare(name, progress)) return scene;
  }
  return nullptr;
}

void activate(const std::string& name, PreparedScene& scene) {
  core::World& world = core::World::current();
  world.unloadScene();
  state().active = name;
  ++state().activations;
  world.beginBuild();
  scene.build();
  world.endBuild();
}

bool usable(const std::unique_ptr<PreparedScene>& scene) { return scene && scene->failure().empty(); }

void reportFailure(const std::string& name, const PreparedScene* scene) {
  std::string reason = scene ? scene->failure() : std::string();
  core::Log::error("[SceneManager]: Scene '" + name + "' could not be loaded" + (reason.empty() ? "." : ": " + reason));
}

bool loadNow(const std::string& name) {
  std::atomic<float> progress{0.0f};
  auto scene = prepare(name, progress);
  if (!usable(scene)) {
    reportFailure(name, scene.get());
    return false;
  }
  activate(name, *scene);
  return true;
}

}  // namespace

void SceneManager::registerBuilder(std::string name, std::function<void()> build) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.builders[std::move(name)] = std::move(build);
}

void SceneManager::addSource(SceneSource source, SceneExists exists) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.sources.push_back({std::move(source), std::move(exists)});
}

bool SceneManager::exists(std::string_view name) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.builders.find(name) != s.builders.end()) return true;
  for (const Source& src : s.sources) {
    if (src.exists && src.exists(std::string(name))) return true;
  }
  return false;
}

void SceneManager::loadScene(std::string_view name) {
  state().lastRequested = std::string(name);
  if (!exists(name)) {
    core::Log::error("[SceneManager]: Unknown scene '" + std::string(name) + "'.");
    return;
  }
  State& s = state();
  s.requested = std::string(name);
  if (s.requestScheduled) return;
  s.requestScheduled = true;
  core::World::current().atEndOfFrame([] {
    State& st = state();
    st.requestScheduled = false;
    std::string target = std::move(st.requested);
    st.requested.clear();
    loadNow(target);
  });
}

bool SceneManager::loadSceneNow(std::string_view name) {
  if (!exists(name)) {
    core::Log::error("[SceneManager]: Unknown scene '" + std::string(name) + "'.");
    return false;
  }
  return loadNow(std::string(name));
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  if (!exists(name)) {
    core::Log::error("[SceneManager]: Unknown scene '" + std::string(name) + "'.");
    load->failed_ = true;
    load->done_ = true;
    return load;
  }
  Pending p;
  p.load = load;
  p.worker = std::thread([load] {
    auto scene = prepare(load->name_, load->progress_);
    if (!usable(scene)) load->failed_ = true;
    load->scene_ = std::move(scene);
    if (load->progress_.load() < 0.9f) load->progress_ = 0.9f;
    load->prepared_ = true;
  });
  state().pending.push_back(std::move(p));
  return load;
}

const std::string& SceneManager::activeSceneName() { return state().active; }

uint64_t SceneManager::activations() { return state().activations; }

void SceneManager::poll() {
  State& s = state();
  for (size_t i = 0; i < s.pending.size();) {
    Pending& p = s.pending[i];
    if (!p.load->prepared_.load() || (!p.load->allowSceneActivation && !p.load->failed_)) {
      ++i;
      continue;
    }
    if (p.worker.joinable()) p.worker.join();
    std::shared_ptr<SceneLoad> load = p.load;
    s.pending.erase(s.pending.begin() + static_cast<long>(i));
    if (usable(load->scene_)) {
      activate(load->name_, *load->scene_);
    } else {
      reportFailure(load->name_, load->scene_.get());
    }
    load->scene_.reset();
    load->progress_ = 1.0f;
    load->done_ = true;
  }
}

void SceneManager::reset() {
  State& s = state();
  for (Pending& p : s.pending) {
    if (p.worker.joinable()) p.worker.join();
  }
  s.pending.clear();
  std::lock_guard lock(s.mutex);
  s.builders.clear();
  s.sources.clear();
  s.active.clear();
  s.requested.clear();
  s.lastRequested.clear();
  s.requestScheduled = false;
}

const std::string& SceneManager::lastRequestedScene() { return state().lastRequested; }

}  // namespace engine::scene
