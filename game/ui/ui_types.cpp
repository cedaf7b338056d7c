/*
 * Registers the UI toolkit's component types by calling each one's own registerType, then lets
 * animation clips drive the pixel inset of a screen texture.
 */
#include "game/ui/ui_types.h"

#include "engine/core/rect.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/animation_bindings.h"
#include "game/ui/complex_button.h"
#include "game/ui/destroy_after_anim.h"
#include "game/ui/destroy_by_time.h"
#include "game/ui/gui_lock.h"
#include "game/ui/hud_element.h"
#include "game/ui/hud_tex_button.h"
#include "game/ui/menu_text_button.h"
#include "game/ui/screen_overlay_control.h"
#include "game/ui/ui_fade.h"
#include "game/ui/ui_shwubble.h"
#include "game/ui/ui_text_builder.h"
#include "game/ui/ui_texture_builder.h"

namespace game::ui {

void registerUiTypes() {
  HudElement::registerType();
  HudTexButton::registerType();
  MenuTextButton::registerType();
  ComplexButton::registerType();
  UiFade::registerType();
  UiShwubble::registerType();
  UiTextBuilder::registerType();
  UiTextureBuilder::registerType();
  GuiLock::registerType();
  DestroyByTime::registerType();
  DestroyAfterAnim::registerType();
  ScreenOverlayControl::registerType();
  // Medal clips lay their medals out per resolution class: they drive the pixel inset.
  engine::render::AnimationBindings::add<engine::gui::ScreenTexture>(
      "ScreenTexture", "pixelInset", [](engine::gui::ScreenTexture& t, const engine::render::AnimationBindings::Values& v) {
        // The values arrive in the order x offset, y offset, width, height, the same order in
        // which UiTextureBuilder fills this rectangle. Both write the same field, so a clip that
        // drives it replaces the inset computed in that builder's awake.
        t.pixelInset = engine::core::Rect{v[0], v[1], v[2], v[3]};
      });
}

}  // namespace game::ui
