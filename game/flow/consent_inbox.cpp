/*
 * Queues actions from other threads and runs them on the game thread at the start of a frame.
 */
#include "game/flow/consent_inbox.h"

#include <utility>

#include "engine/core/world.h"

namespace game::flow {

ConsentInbox& ConsentInbox::instance() {
  // Shared by successive worlds, so it must be installed in each new one.
  static ConsentInbox inbox;
  return inbox;
}

void ConsentInbox::install() { engine::core::World::current().addSystem(&instance()); }

void ConsentInbox::post(std::function<void()> action) { events_.add(std::move(action)); }

void ConsentInbox::drain() {
  if (events_.waiting()) events_.drain("[ConsentInbox]");
}

}  // namespace game::flow
