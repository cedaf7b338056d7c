/*
 * Offers another way of steering and then loads the loader scene, whichever answer is given. start
 * lays out the two answer areas and begins the cooldown; update then waits for a pointer release
 * inside one of them.
 */
#include "game/flow/check_steering_menu.h"

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/scene/scene_manager.h"
#include "game/data/io.h"
#include "game/flow/primary_pointer.h"

namespace game::flow {

void CheckSteeringMenu::registerType() {
  engine::core::registerEnum<SwitchSteeringCollection>("CheckSteeringMenu/SwitchSteeringCollection",
                                                       {{"Arrows", 0}, {"Wheel", 1}});
  engine::core::registerComponent<CheckSteeringMenu>("CheckSteeringMenu")
      .field("SwitchTo", &CheckSteeringMenu::SwitchTo);
}

void CheckSteeringMenu::start() {
  const float w = static_cast<float>(engine::core::Screen::width());
  // On a 1000x800 screen yes covers x 510 to 1000 and skip 0 to 490, both at y 200 to 400; the
  // strip between them answers nothing.
  const float h = static_cast<float>(engine::core::Screen::height());
  yes_ = {0.51f * w, 0.25f * h, 0.49f * w, 0.25f * h};
  skip_ = {0.0f, 0.25f * h, 0.49f * w, 0.25f * h};
  startRoutine(cooldown());
}

engine::core::Routine CheckSteeringMenu::cooldown() {
  cd_ = true;
  co_await engine::core::waitSeconds(kCooldown);
  cd_ = false;
}

void CheckSteeringMenu::update() {
  engine::core::Vector2 at;
  if (cd_ || leaving_ || !PrimaryPointer::released(at)) return;
  if (yes_.contains(at)) {
    // The setting stores 0 for the wheel and 2 for the arrows, which differs from the enum's own
    // numbers.
    data::IO::Settings::setInputHud(SwitchTo == SwitchSteeringCollection::Wheel ? 0 : 2);
  } else if (!skip_.contains(at)) {
    return;
  }
  // Keeps a further release from changing the setting or requesting the scene again.
  leaving_ = true;
  engine::scene::SceneManager::loadScene("loader");
}

}  // namespace game::flow
