/*
 * Works out the picture's rectangle once in `start`, then turns the picture about its centre in
 * each GUI pass. The angle is computed from the real-time clock, so no turn state is kept.
 */
#include "game/ui/gui_lock.h"

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

void GuiLock::registerType() {
  using T = GuiLock;
  engine::core::registerComponent<T>("GuiLock")
      .field("TexNameLD", &T::TexNameLD)
      .field("TexNameHD", &T::TexNameHD)
      .field("TexPos", &T::TexPos)
      .field("speed", &T::speed);
}

void GuiLock::start() {
  circle_ = engine::scene::Resources::load<engine::render::Texture>(
      "Interface/" + (data::IO::Settings::IsHD() ? TexNameHD : TexNameLD));
  const float w = circle_ ? static_cast<float>(circle_->width()) : 0.0f;
  const float h = circle_ ? static_cast<float>(circle_->height()) : 0.0f;
  const float sw = static_cast<float>(engine::core::Screen::width());
  const float sh = static_cast<float>(engine::core::Screen::height());
  // TexPos counts up from the bottom and GUI pixels down from the top, hence the subtraction: on a
  // 1000-pixel-high screen, 0.25 puts the centre at 750.
  circlePos_ = {sw * TexPos.x - w / 2, sh - sh * TexPos.y - h / 2, w, h};
}

float GuiLock::angle() const { return engine::core::Time::realtimeSinceStartup() * speed; }

void GuiLock::onGUI() {
  if (!circle_) return;
  // The matrix is shared by GUI drawing; without the restore, later drawing would turn too.
  const engine::core::Matrix4x4 kept = engine::gui::Gui::matrix;
  engine::gui::Gui::rotateAroundPivot(angle(), circlePos_.center());
  engine::gui::Gui::drawTexture(circlePos_, circle_);
  engine::gui::Gui::matrix = kept;
}

}  // namespace game::ui
