/*
 * Sizes a strip along the screen's full width and hangs a caption on it that states its size in
 * pixels. When the component starts, the height for the current size mode sets the strip's
 * rectangle, and that same rectangle and height give the caption its numbers and font size.
 */
#include "game/ads/temp_ad_controller.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/gui/screen_text.h"
#include "game/data/io.h"

namespace game::ads {

void TempAdController::registerType() {
  engine::core::registerComponent<TempAdController>("TempAdController")
      .field("HeightAt800x480", &TempAdController::HeightAt800x480)
      .field("HeightAt1280x800", &TempAdController::HeightAt1280x800)
      .field("HeightAt1920x1080", &TempAdController::HeightAt1920x1080)
      .field("infoFont", &TempAdController::infoFont)
      .field("myTex", &TempAdController::myTex);
}

// Any mode other than "md" or "hd", an empty one included, gets the 800x480 height.
int TempAdController::stripHeight() const {
  std::string mode = game::data::IO::Settings::SizeMode();
  if (mode == "md") return HeightAt1280x800;
  if (mode == "hd") return HeightAt1920x1080;
  return HeightAt800x480;
}

void TempAdController::start() {
  transform().setLocalScale({0.0f, 0.0f, 1.0f});
  transform().setPosition({0.0f, 0.0f, 100.0f});
  if (!myTex) myTex = getComponent<engine::gui::ScreenTexture>();
  int height = stripHeight();
  engine::core::Rect inset(0.0f, 0.0f, static_cast<float>(engine::core::Screen::width()), static_cast<float>(height));
  // Without a texture the strip is left out, but the caption below is still made, since it reads
  // the local rectangle.
  if (myTex) myTex->pixelInset = inset;

  auto* info = engine::core::GameObject::create("adInfo");
  info->transform().setParent(&transform(), false);
  info->transform().setLocalPosition({0.0f, 0.0f, 101.0f});
  auto* text = info->addComponent<engine::gui::ScreenText>();
  text->setFont(infoFont);
  // Half the strip's height: 100 px gives size 50, 66 px gives 33.
  text->fontSize = engine::core::mathf::roundToInt(height * 0.5f);
  text->alignment = engine::gui::TextAlignment::Left;
  text->anchor = engine::gui::TextAnchor::LowerLeft;
  text->text = "Ad-Size in width*height: " + std::to_string(static_cast<int>(inset.width)) + "px X " +
               std::to_string(static_cast<int>(inset.height)) + "px";
}

}  // namespace game::ads
