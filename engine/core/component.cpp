/*
 * Forwards a component's requests to the current World, which runs the routines and reacts to
 * changes of the enabled flag.
 */
#include "engine/core/component.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::core {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
  // Setting the same value again must not report a change to the world.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World::current().enabledChanged(this, enabled);
}

// The null check lets this be asked before the component has an object.
bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested_;
}

RoutineId Component::startRoutine(Routine routine) { return World::current().routines().start(std::move(routine), this); }

void Component::stopRoutine(RoutineId id) { World::current().routines().stop(id); }

void Component::stopAllRoutines() { World::current().routines().stopOwnedBy(this); }

}  // namespace engine::core
