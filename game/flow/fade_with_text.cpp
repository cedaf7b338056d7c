/*
 * Copies the visibility of another text to the picture or text beside it, after the frame's
 * regular updates.
 */
#include "game/flow/fade_with_text.h"

#include <algorithm>

#include "engine/core/component_registry.h"

namespace game::flow {

void FadeWithText::registerType() {
  engine::core::registerComponent<FadeWithText>("FadeWithText")
      .field("Source", &FadeWithText::Source)
      .field("alpha", &FadeWithText::alpha);
}

void FadeWithText::lateUpdate() {
  if (!Source) return;
  // A disabled source counts as invisible even if its colour still holds some alpha.
  const float shown = Source->enabled() ? std::clamp(Source->color.a, 0.0f, 1.0f) : 0.0f;
  // An element that is gone costs no drawing.
  if (auto* picture = getComponent<engine::gui::ScreenTexture>()) {
    // With alpha 0.5 and a source at 0.5, the picture gets 0.25.
    picture->color.a = alpha * shown;
    picture->setEnabled(shown > 0.0f);
  }
  if (auto* text = getComponent<engine::gui::ScreenText>()) {
    text->color.a = alpha * shown;
    text->setEnabled(shown > 0.0f);
  }
}

}  // namespace game::flow
