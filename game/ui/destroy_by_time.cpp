/*
 * Starting the component launches a routine that waits for the configured delay and then destroys
 * the object.
 */
#include "game/ui/destroy_by_time.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game::ui {

void DestroyByTime::registerType() {
  engine::core::registerComponent<DestroyByTime>("DestroyByTime")
      .field("TimeBeforeDestroy", &DestroyByTime::TimeBeforeDestroy);
}

void DestroyByTime::start() { startRoutine(destroyLater()); }

engine::core::Routine DestroyByTime::destroyLater() {
  co_await engine::core::waitSeconds(TimeBeforeDestroy);
  // Removes the whole object, not only this component.
  engine::core::destroy(&gameObject());
}

}  // namespace game::ui
