#pragma once
// Base of every component. A component belongs to one game object and runs only while it is
// enabled and its object is active in the hierarchy. Override the hooks you need (public):
// awake (created, or first activated), onEnable, start (before the first update), update,
// lateUpdate, fixedUpdate, onGUI, contact and trigger hooks, onDisable, onDestroy,
// onApplicationPause.
#include <cstdint>
#include <vector>

#include "engine/core/component_hooks.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine::core {

class GameObject;
class Transform;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // The registered type, or null for a type that was never registered (tests, helpers).
  const ComponentType* type() const { return type_; }
  uint32_t hooks() const { return hooks_; }

  // Starts a routine owned by this component: it runs at once up to its first wait and ends
  // with the component (destroyed, or its object deactivated).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  template <class T>
  T* getComponent() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onGUI() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const physics::Collision&) {}
  virtual void onCollisionStay(const physics::Collision&) {}
  virtual void onCollisionExit(const physics::Collision&) {}
  virtual void onTriggerEnter(physics::Collider&) {}
  virtual void onTriggerStay(physics::Collider&) {}
  virtual void onTriggerExit(physics::Collider&) {}
  virtual void onApplicationPause(bool) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace engine::core

#include "engine/core/game_object.h"

namespace engine::core {
template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
}  // namespace engine::core
