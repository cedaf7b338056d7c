/*
 * Shows only the car park storeys that matter at the player car's height. update first starts a
 * routine that waits for the car's shadow object to appear; from then on it reads that object's
 * height each frame and picks a band. want compares before it writes, so the recursive switching
 * runs on a change and not every frame.
 */
#include "game/world/carpark_world_lod.h"

#include <algorithm>

#include "engine/core/component_registry.h"

namespace game::world {

using engine::core::GameObject;
using engine::core::Ref;

void CarparkWorldLod::update() {
  if (!actorConnected) {
    // Set before the routine starts, so later frames do not start a second one.
    if (!lookingForActor) {
      lookingForActor = true;
      startRoutine(getActor());
    }
    return;
  }
  if (!actor) return;
  aHeight = actor->position().y;
  if (aHeight > 0.0f) {
    want({&Upper, &TunnelUpper}, true);
    want({&TunnelLower, &Lower}, false);
  } else if (aHeight > -4.5f && aHeight < -0.3f) {
    want({&TunnelUpper, &TunnelLower, &Upper}, true);
    want({&Lower}, false);
  } else if (aHeight > -8.0f && aHeight < -4.5f) {
    want({&TunnelLower, &Lower}, true);
    want({&Upper, &TunnelUpper}, false);
  }
}

void CarparkWorldLod::want(std::initializer_list<Ref<GameObject>*> storeys, bool state) {
  // Empty references are skipped, and only a storey's root is checked, so a child switched
  // separately goes unnoticed.
  bool differs = std::any_of(storeys.begin(), storeys.end(), [&](Ref<GameObject>* s) {
    return *s && (*s)->activeSelf() != state;
  });
  if (!differs) return;
  for (Ref<GameObject>* s : storeys) {
    if (*s) setActiveRecursiv(**s, state);
  }
}

engine::core::Routine CarparkWorldLod::getActor() {
  lookingForActor = true;
  while (true) {
    if (GameObject* shadow = GameObject::find("Player/Car/shadow")) {
      // Everything goes off before the car counts as connected, and update then turns on what the
      // height calls for.
      for (Ref<GameObject>* s : {&Upper, &TunnelUpper, &TunnelLower, &Lower}) {
        if (*s) setActiveRecursiv(**s, false);
      }
      actor = &shadow->transform();
      actorConnected = true;
      co_return;
    }
    co_await engine::core::endOfFrame();
  }
}

void CarparkWorldLod::setActiveRecursiv(GameObject& object, bool state) {
  object.setActive(state);
  // Each descendant gets the state on its own flag too, so switching a storey on also activates
  // children that had been inactive by themselves.
  for (engine::core::Transform* child : object.transform().children()) setActiveRecursiv(child->gameObject(), state);
}

void CarparkWorldLod::registerType() {
  engine::core::registerComponent<CarparkWorldLod>("CarparkWorldLod")
      .field("Upper", &CarparkWorldLod::Upper)
      .field("TunnelUpper", &CarparkWorldLod::TunnelUpper)
      .field("TunnelLower", &CarparkWorldLod::TunnelLower)
      .field("Lower", &CarparkWorldLod::Lower)
      .field("actor", &CarparkWorldLod::actor)
      .field("actorConnected", &CarparkWorldLod::actorConnected)
      .field("lookingForActor", &CarparkWorldLod::lookingForActor)
      .field("aHeight", &CarparkWorldLod::aHeight);
}

}  // namespace game::world
