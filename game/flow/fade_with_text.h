#pragma once
// Fades the screen texture or text on its object together with another text: a screen's title
// picture, panel or caption comes and goes with the screen's buttons as they slide in and out.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"

namespace game::flow {

class FadeWithText : public engine::core::Component {
 public:
  static void registerType();

  // The text followed; without one the picture stays as it is.
  engine::core::Ref<engine::gui::ScreenText> Source;
  // The element's alpha while the followed text is fully shown (0.5 leaves a screen texture's
  // colours unchanged; a text wants 1).
  float alpha = 0.5f;

  void lateUpdate() override;
};

}  // namespace game::flow
