#include "game/ui/destroy_after_anim.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"

namespace game::ui {

void DestroyAfterAnim::registerType() { engine::core::registerComponent<DestroyAfterAnim>("DestroyAfterAnim"); }

void DestroyAfterAnim::update() {
  // An object without an animation player has nothing to wait for.
  const auto* animation = getComponent<engine::render::Animation>();
  if (!animation || !animation->isPlaying()) engine::core::destroy(&gameObject());
}

}  // namespace game::ui
