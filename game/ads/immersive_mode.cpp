/*
 * Switches AppManager's immersive mode on and off with the component's enabled state, and on again
 * on resume. awake decides duplicate_ first, and the later callbacks test it.
 */
#include "game/ads/immersive_mode.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/ads/app_manager.h"
#include "game/ads/single_instance.h"

namespace game::ads {

void ImmersiveMode::registerType() {
  engine::core::registerComponent<ImmersiveMode>("ImmersiveMode").field("DoNotDestroy", &ImmersiveMode::DoNotDestroy);
}

void ImmersiveMode::awake() {
  if (SingleInstance::anotherExists(this)) {
    // Set before the object goes: otherwise its onDisable would switch the mode off while the
    // older instance still wants it on.
    duplicate_ = true;
    engine::core::destroy(&gameObject());
    return;
  }
  AppManager::Prepare();
  if (DoNotDestroy) engine::core::World::current().keepAcrossScenes(&gameObject());
}

void ImmersiveMode::onEnable() {
  if (!duplicate_) AppManager::SetImmersiveMode(true);
}

void ImmersiveMode::onDisable() {
  if (!duplicate_) AppManager::SetImmersiveMode(false);
}

void ImmersiveMode::onApplicationPause(bool paused) {
  if (!duplicate_ && !paused) AppManager::SetImmersiveMode(true);
}

}  // namespace game::ads
