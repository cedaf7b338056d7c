/*
 * Owns the game objects and drives their components through life and through each frame. An
 * attached component enters a call list for each hook it has, is woken when its object is active,
 * and is started before its first update. The frame then runs the clocks, fixed steps, updates,
 * routines, drawing and GUI in a fixed order. Destruction is only requested during the frame:
 * destroy() marks and queues, and processDestroys() runs the last hooks, removes the raw pointers
 * from the lists and then deletes.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/missing_runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine::core {

World& World::current() {
  if (!current_) missingRuntime("World");
  return *current_;
}

World::World() = default;

World::~World() {
  // Routines go first, while the objects that own them still exist.
  routines_.clear();
  objects_.clear();
}

// The world keeps ownership. The returned pointer survives growth of objects_, because the vector
// moves only the unique_ptrs, and is valid until the object is deleted.
GameObject* World::createObject(std::string name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  return objects_.back().get();
}

void World::destroy(Object* object) {
  if (!object || object->destroyRequested_) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Marking the whole subtree makes a later destroy() of a descendant return early, as the
    // root's queue entry already covers it.
    for (const GameObject* g : go->subtree(true)) {
      auto* mutableGo = const_cast<GameObject*>(g);
      mutableGo->destroyRequested_ = true;
      for (const auto& c : mutableGo->components()) c->destroyRequested_ = true;
    }
    destroyQueue_.push_back(go);
    return;
  }
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) return;  // a transform goes only with its object
    c->destroyRequested_ = true;
    destroyQueue_.push_back(c);
  }
}

void World::keepAcrossScenes(GameObject* object) {
  if (!object) return;
  // The mark goes on the root because unloadScene looks only at roots and takes whole subtrees.
  GameObject& root = object->transform().root().gameObject();
  root.keepAcrossScenes_ = true;
}

GameObject* World::find(std::string_view nameOrPath, bool includeInactive) const {
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  bool rootOnly = false;
  if (first.empty() && slash != std::string_view::npos) {
    // "/Name/Child": the first name is a root object.
    rootOnly = true;
    nameOrPath.remove_prefix(1);
    slash = nameOrPath.find('/');
    first = nameOrPath.substr(0, slash);
  }
  for (const auto& go : objects_) {
    // Searches in creation order. For "Car/Wheel", each object named Car is tried until one has a
    // Wheel below it that passes the activity test, which applies to the final target.
    if (go->name() != first) continue;
    if (rootOnly && go->transform().parent()) continue;
    GameObject* target = go.get();
    if (slash != std::string_view::npos) {
      Transform* t = go->transform().find(nameOrPath.substr(slash + 1));
      if (!t) continue;
      target = &t->gameObject();
    }
    if (includeInactive || target->activeInHierarchy()) return target;
  }
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (go->activeInHierarchy() && go->tag() == tag) out.push_back(go.get());
  }
  return out;
}

void World::beginBuild() { ++buildDepth_; }

// Builds nest, and only the outermost end wakes the collected components. A call without a
// matching beginBuild is ignored.
void World::endBuild() {
  if (buildDepth_ == 0) return;
  if (--buildDepth_ > 0) return;
  // Moved out first, because the hooks run by wake() may attach components or open another build
  // and so change buildPending_ during the loop.
  std::vector<Component*> pending = std::move(buildPending_);
  buildPending_.clear();
  for (Component* c : pending) {
    if (c->destroyRequested_ || c->awoken_) continue;
    if (c->gameObject().activeInHierarchy()) wake(c);
  }
}

void World::componentAttached(Component* c) {
  uint32_t h = c->hooks_;
  // Membership depends only on the hooks, not on the present activity; callList and
  // applicationPause check that at each call. Attach order is therefore call order.
  if (h & kHookUpdate) updateList_.push_back(c);
  if (h & kHookLateUpdate) lateUpdateList_.push_back(c);
  if (h & kHookFixedUpdate) fixedUpdateList_.push_back(c);
  if (h & kHookOnGui) guiList_.push_back(c);
  if (h & kHookApplicationPause) pauseList_.push_back(c);
  if (buildDepth_ > 0) {
    buildPending_.push_back(c);
  } else if (c->gameObject().activeInHierarchy()) {
    wake(c);
  }
}

// Awake (once), then onEnable when enabled, then queued for start.
void World::wake(Component* c) {
  if (!c->awoken_) {
    // Set before the hook, so that a nested wake() from inside awake() does not run it again.
    c->awoken_ = true;
    if (c->hooks_ & kHookAwake) c->awake();
  }
  // awake() may have destroyed the component or deactivated its object.
  if (c->destroyRequested_ || !c->gameObject().activeInHierarchy()) return;
  if (c->enabled_ && !c->enableCalled_) {
    // Records that onEnable is due its counterpart: onDisable runs only while this flag is set,
    // which keeps the two paired.
    c->enableCalled_ = true;
    if (c->hooks_ & kHookOnEnable) c->onEnable();
  }
  if (c->enabled_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

void World::activationChanged(GameObject& go, bool nowActive) {
  if (buildDepth_ > 0 && nowActive) return;  // the build wakes it when it ends
  // Copy: hooks may add components.
  std::vector<Component*> comps;
  for (const auto& c : go.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (dynamic_cast<Transform*>(c)) continue;
    if (nowActive) {
      wake(c);
    } else {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        if (c->hooks_ & kHookOnDisable) c->onDisable();
      }
      // Deactivating the object stops the component's routines; merely disabling the component, in
      // enabledChanged, does not.
      routines_.stopOwnedBy(c);
    }
  }
}

void World::enabledChanged(Component* c, bool nowEnabled) {
  // Nothing to do yet: when the object becomes active, wake() reads the enabled state itself.
  if (!c->gameObject().activeInHierarchy() || !c->awoken_) return;
  if (nowEnabled) {
    wake(c);
  } else if (c->enableCalled_) {
    c->enableCalled_ = false;
    if (c->hooks_ & kHookOnDisable) c->onDisable();
  }
}

void World::runPendingStarts() {
  // A start() hook may queue further components, which are then started in this same call.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch) {
      // Cleared before the checks, so a component skipped as disabled can be queued again by
      // wake().
      c->startQueued_ = false;
      if (c->started_ || c->destroyRequested_) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
      c->started_ = true;
      if (c->hooks_ & kHookStart) c->start();
    }
  }
}

void World::callList(std::vector<Component*>& list, void (Component::*hook)()) {
  // The length is taken once and the list read by index, since a hook may attach components and
  // reallocate the vector. Newcomers wait for the next pass.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->isActiveAndEnabled()) (c->*hook)();
  }
}

void World::advanceClocks(float unscaledDeltaTime) {
  detail::TimeState& t = Time::s_;
  // With the default limit of 1/3 s, a 2 s stall advances unscaledTime by 1/3 but realtime by the
  // full 2. Negative input counts as 0.
  float dt = std::min(std::max(unscaledDeltaTime, 0.0f), t.maximumDeltaTime);
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtime += std::max(unscaledDeltaTime, 0.0f);
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;
}

void World::frame(float unscaledDeltaTime) {
  RoutineScheduler* previous = RoutineScheduler::current();
  RoutineScheduler::setCurrent(&routines_);
  advanceClocks(unscaledDeltaTime);
  detail::TimeState& t = Time::s_;
  routines_.beginFrame(t.frameCount);
  for (FrameSystem* s : systems_) s->beginFrame();

  // Fixed steps catch up with the scaled game time.
  t.fixedAccumulator += t.deltaTime;
  // With a step of 0.02, a delta of 0.05 from an empty accumulator runs two steps and leaves 0.01
  // for the next frame. The small tolerance keeps rounding from delaying a step that is due.
  while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-7) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    // While this is set, Time::time() and deltaTime() report the fixed clock to every hook and
    // system called in the step.
    t.inFixed = true;
    runPendingStarts();
    callList(fixedUpdateList_, &Component::fixedUpdate);
    for (FrameSystem* s : systems_) s->fixedStep(t.fixedDeltaTime);
    t.inFixed = false;
  }

  // Needed again here because a short frame may run no fixed step, and fixed hooks may have queued
  // new starts.
  runPendingStarts();
  callList(updateList_, &Component::update);
  routines_.resume(RoutineScheduler::Phase::AfterUpdate, t.frameCount, t.time, t.realtime);
  callList(lateUpdateList_, &Component::lateUpdate);

  // Separate loops make every system finish one phase before any begins the next.
  for (FrameSystem* s : systems_) s->render();
  for (FrameSystem* s : systems_) s->drawScreen();
  for (FrameSystem* s : systems_) s->beginGui();
  callList(guiList_, &Component::onGUI);
  for (FrameSystem* s : systems_) s->endGui();

  routines_.resume(RoutineScheduler::Phase::EndOfFrame, t.frameCount, t.time, t.realtime);
  for (FrameSystem* s : systems_) s->endFrame();

  // Deleting this late keeps pointers to objects destroyed earlier in the frame usable by the
  // phases above.
  processDestroys();
  routines_.collect();

  std::vector<std::function<void()>> actions = std::move(endOfFrameActions_);
  // An action added by another action lands in the emptied list and runs at the end of the next
  // frame.
  endOfFrameActions_.clear();
  for (auto& a : actions) a();
  RoutineScheduler::setCurrent(previous);
}

void World::processDestroys() {
  // A hook may destroy more; go on until nothing is left, within reason.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    // Requests made by the hooks below go into the emptied queue and are handled in the next
    // round; what remains after 16 rounds stays queued for the next call.
    std::vector<Object*> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<Component*> dying;
    std::vector<GameObject*> dyingObjects;
    for (Object* o : queue) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (const GameObject* g : go->subtree(true)) {
          dyingObjects.push_back(const_cast<GameObject*>(g));
          for (const auto& c : g->components()) dying.push_back(c.get());
        }
      } else {
        dying.push_back(static_cast<Component*>(o));
      }
    }
    // All onDisable hooks run before the first onDestroy, with every dying object still in memory.
    for (Component* c : dying) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        if (c->hooks_ & kHookOnDisable) c->onDisable();
      }
    }
    for (Component* c : dying) {
      // A component that never awoke gets no onDestroy.
      if (c->awoken_ && (c->hooks_ & kHookOnDestroy)) c->onDestroy();
      routines_.stopOwnedBy(c);
    }
    std::unordered_set<Component*> dead(dying.begin(), dying.end());
    auto prune = [&](std::vector<Component*>& list) {
      std::erase_if(list, [&](Component* c) { return dead.count(c) > 0; });
    };
    // The lists hold raw pointers, so they must be pruned before the deletions below.
    prune(updateList_);
    prune(lateUpdateList_);
    prune(fixedUpdateList_);
    prune(guiList_);
    prune(pauseList_);
    prune(pendingStart_);
    prune(buildPending_);
    // Components removed on their own (their object lives on).
    for (Object* o : queue) {
      if (auto* c = dynamic_cast<Component*>(o)) {
        auto& comps = c->gameObject_->components_;
        std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      }
    }
    // Whole objects: detach roots of destroyed subtrees from surviving parents, then delete.
    std::unordered_set<GameObject*> deadObjects(dyingObjects.begin(), dyingObjects.end());
    for (GameObject* go : dyingObjects) {
      Transform* parent = go->transform().parent();
      // Only links to surviving parents need cutting; inside a dying subtree both ends are deleted
      // together.
      if (parent && !deadObjects.count(&parent->gameObject())) {
        std::erase(parent->children_, &go->transform());
        go->transform().parent_ = nullptr;
      }
    }
    if (!deadObjects.empty()) {
      std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& p) { return deadObjects.count(p.get()) > 0; });
    }
  }
}

// Systems are called in the order added, adding one twice has no effect, and the world does not
// own them.
void World::addSystem(FrameSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(FrameSystem* system) { std::erase(systems_, system); }

void World::atEndOfFrame(std::function<void()> action) { endOfFrameActions_.push_back(std::move(action)); }

void World::unloadScene() {
  for (const auto& go : objects_) {
    // destroy() only marks and queues, so objects_ does not change during this loop.
    if (!go->transform().parent() && !go->keepAcrossScenes_) destroy(go.get());
  }
  processDestroys();
  routines_.collect();
  for (FrameSystem* s : systems_) s->onSceneUnloaded();
  // Makes timeSinceLevelLoad() count from zero again.
  Time::s_.levelLoadTime = Time::s_.time;
}

void World::applicationPause(bool paused) {
  size_t n = pauseList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pauseList_[i];
    // Unlike callList, this does not require start() to have run.
    if (c->isActiveAndEnabled()) c->onApplicationPause(paused);
  }
}

void World::reset() {
  for (const auto& go : objects_) {
    // The keepAcrossScenes_ mark is ignored here, so every root goes.
    if (!go->transform().parent()) destroy(go.get());
  }
  processDestroys();
  routines_.clear();
  objects_.clear();
  updateList_.clear();
  lateUpdateList_.clear();
  fixedUpdateList_.clear();
  guiList_.clear();
  pauseList_.clear();
  pendingStart_.clear();
  buildPending_.clear();
  destroyQueue_.clear();
  systems_.clear();
  endOfFrameActions_.clear();
  buildDepth_ = 0;
  // Restores the defaults too, such as time scale 1 and a fixed step of 0.02.
  Time::s_ = detail::TimeState{};
  // Waits started before the next frame count from the fresh clock, not the old frame number.
  routines_.beginFrame(Time::frameCount());
}

}  // namespace engine::core
