#pragma once
// The world: every object of the running game, the frame order, deferred destroys and routines.
//
// One frame: fixed steps as the accumulator asks (each: pending starts, every fixedUpdate, the
// systems' fixed step with its contact callbacks); pending starts; update; routines waiting for
// the next frame, a timed wait, a condition or an operation; late update; render; screen
// elements and the immediate-mode GUI; end-of-frame routines; the systems' end of frame;
// deferred destroys; deferred actions (a requested scene change).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/routine_scheduler.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::core {

class Component;
class GameObject;
class Object;

class World {
 public:
  // The world of the runtime that exists.
  static World& current();

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects
  GameObject* createObject(std::string name);
  // Marks a game object (with its descendants) or a component; it goes at the end of the frame.
  void destroy(Object* object);
  // Keeps a root object (and everything below it) across scene changes.
  void keepAcrossScenes(GameObject* object);
  // Every game object, in creation order (inactive ones too).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

  // While a build runs (a scene or prefab being made), new components do not wake; they wake
  // when the outermost build ends, in creation order.
  void beginBuild();
  void endBuild();

  // Frames
  void frame(float unscaledDeltaTime);
  void addSystem(FrameSystem* system);
  void removeSystem(FrameSystem* system);
  // Runs `action` at the very end of the current frame (after deferred destroys).
  void atEndOfFrame(std::function<void()> action);
  // Destroys every object that is not kept across scenes, at once, and resets the level clock.
  void unloadScene();
  void applicationPause(bool paused);

  RoutineScheduler& routines() { return routines_; }

  // Internal, used by GameObject and Component.
  void componentAttached(Component* c);
  void activationChanged(GameObject& go, bool nowActive);
  void enabledChanged(Component* c, bool nowEnabled);

 private:
  friend class runtime::Runtime;
  static inline World* current_ = nullptr;

  // Empties the world: objects, routines, systems, clocks (the runtime, when it goes).
  void reset();
  void wake(Component* c);
  void runPendingStarts();
  void callList(std::vector<Component*>& list, void (Component::*hook)());
  void processDestroys();
  void advanceClocks(float unscaledDeltaTime);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_, guiList_, pauseList_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> buildPending_;
  std::vector<Object*> destroyQueue_;
  std::vector<FrameSystem*> systems_;
  std::vector<std::function<void()>> endOfFrameActions_;
  RoutineScheduler routines_;
  int buildDepth_ = 0;
};

}  // namespace engine::core

#include "engine/core/game_object.h"

namespace engine::core {

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& go : objects_) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* t = go->getComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& go : objects_) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* t : go->getComponents<T>()) out.push_back(t);
  }
  return out;
}

// Shorthand for World::current().destroy(object).
inline void destroy(Object* object) { World::current().destroy(object); }

}  // namespace engine::core
