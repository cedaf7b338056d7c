#pragma once
// Sizes the screen texture on its object for the resolution class as soon as it is created, so
// that the screens' controllers see the finished element: a picture shown at its low-resolution
// size times the class factor (1, 1.6, 2.15), or stretched to fractions of the screen, placed on
// the anchor point by a pivot and a pixel offset.
#include <string>

#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_texture.h"

namespace game::flow {

class ScreenFit : public engine::core::Component {
 public:
  enum class SizeModes { Picture = 0, Screen = 1 };

  static void registerType();

  // Resource path without the class suffix ("Interface/policy_base"); the "_HD", "_MD" or "_LD"
  // variant of the class is taken when there is one. Empty: the element keeps its texture.
  std::string Picture;
  // The picture comes in a German ("_DE") and an English ("_EN") variant, after the class.
  bool LanguageCheck = false;
  SizeModes mode = SizeModes::Picture;
  // Screen mode: fractions of the screen width and height; 0 on one axis keeps the aspect.
  engine::core::Vector2 size;
  // The point of the picture that sits on the anchor point, in fractions of its size from its
  // bottom-left corner.
  engine::core::Vector2 pivot{0.5f, 0.5f};
  // Low-resolution pixels, scaled by the class factor.
  engine::core::Vector2 pixelOffset;
  // Fractions of the screen width and height, added to the pixel offset.
  engine::core::Vector2 screenOffset;

  void awake() override;

  // 1 for "ld", 1.6 for "md", 2.15 for "hd".
  static float classFactor();

 private:
  // The class factor the loaded picture was drawn for.
  float loadPicture(engine::gui::ScreenTexture& element) const;
  engine::core::Vector2 fittedSize(const engine::gui::ScreenTexture& element, float drawnFor, float sw,
                                   float sh) const;
};

}  // namespace game::flow
