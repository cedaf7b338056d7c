/*
 * Picks a picture for the current size class, works out its size and writes the result into the
 * sibling ScreenTexture. Everything happens once, in awake: loadPicture swaps the texture and
 * reports the factor it was drawn for, fittedSize turns that into pixels, and awake places the
 * rectangle. The texture must be set before the size is computed, because fittedSize reads its
 * width and height.
 */
#include "game/flow/screen_fit.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/screen.h"
#include "engine/gui/screen_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::flow {

using engine::core::Vector2;
using engine::render::Texture;

namespace {

// The variants tried for a class, best first, with the class factor each was drawn for.
std::vector<std::pair<std::string, float>> variants(const std::string& sizeMode) {
  // The last entry has an empty suffix, so a picture stored without class variants is still found
  // and treated as low-resolution art.
  if (sizeMode == "hd") return {{"_HD", 2.15f}, {"_LD", 1.0f}, {"", 1.0f}};
  if (sizeMode == "md") return {{"_MD", 1.6f}, {"_LD", 1.0f}, {"", 1.0f}};
  return {{"_LD", 1.0f}, {"", 1.0f}};
}

}  // namespace

void ScreenFit::registerType() {
  engine::core::registerEnum<SizeModes>("ScreenFit/SizeModes", {{"Picture", 0}, {"Screen", 1}});
  engine::core::registerComponent<ScreenFit>("ScreenFit")
      .field("Picture", &ScreenFit::Picture)
      .field("LanguageCheck", &ScreenFit::LanguageCheck)
      .field("mode", &ScreenFit::mode)
      .field("size", &ScreenFit::size)
      .field("pivot", &ScreenFit::pivot)
      .field("pixelOffset", &ScreenFit::pixelOffset)
      .field("screenOffset", &ScreenFit::screenOffset);
}

float ScreenFit::classFactor() {
  const std::string mode = data::IO::Settings::SizeMode();
  if (mode == "hd") return 2.15f;
  if (mode == "md") return 1.6f;
  return 1.0f;
}

void ScreenFit::awake() {
  auto* element = getComponent<engine::gui::ScreenTexture>();
  if (!element) return;
  const float drawnFor = loadPicture(*element);
  const float sw = static_cast<float>(engine::core::Screen::width());
  const float sh = static_cast<float>(engine::core::Screen::height());
  const Vector2 s = fittedSize(*element, drawnFor, sw, sh);
  const float k = classFactor();
  // The inset starts at minus pivot times size, which puts the pivot point on the anchor. A 200
  // pixel wide picture with pivot 0.5 starts at -100, and pixelOffset 10 in class "md" moves that
  // to -84.
  element->pixelInset = {-s.x * pivot.x + pixelOffset.x * k + screenOffset.x * sw,
                         -s.y * pivot.y + pixelOffset.y * k + screenOffset.y * sh, s.x, s.y};
}

float ScreenFit::loadPicture(engine::gui::ScreenTexture& element) const {
  if (Picture.empty()) return 1.0f;
  const std::string language =
      LanguageCheck ? (data::IO::Settings::SysLang() == "German" ? "_DE" : "_EN") : std::string();
  // The first variant that loads wins. If none does, the element keeps its own texture and counts
  // as drawn for factor 1.
  for (const auto& [suffix, factor] : variants(data::IO::Settings::SizeMode())) {
    if (auto picture = engine::scene::Resources::load<Texture>(Picture + suffix + language)) {
      element.texture = std::move(picture);
      return factor;
    }
  }
  return 1.0f;
}

Vector2 ScreenFit::fittedSize(const engine::gui::ScreenTexture& element, float drawnFor, float sw, float sh) const {
  const float pw = element.texture ? static_cast<float>(element.texture->width()) : 0.0f;
  const float ph = element.texture ? static_cast<float>(element.texture->height()) : 0.0f;
  if (mode != SizeModes::Screen) {
    // Dividing by drawnFor avoids scaling twice. In class "hd" a 100 pixel "_LD" picture gets k =
    // 2.15 and becomes 215 pixels wide, while an "_HD" one gets k = 1 and keeps its width.
    const float k = classFactor() / drawnFor;
    return {std::round(pw * k), std::round(ph * k)};
  }
  Vector2 fit{size.x * sw, size.y * sh};
  // An axis left at 0 follows the texture's aspect. With size.y giving 300 pixels and a 200 by 100
  // texture, the width becomes 600. Without a texture that axis stays 0.
  if (fit.x <= 0.0f && ph > 0.0f) fit.x = fit.y * pw / ph;
  if (fit.y <= 0.0f && pw > 0.0f) fit.y = fit.x * ph / pw;
  return {std::round(fit.x), std::round(fit.y)};
}

}  // namespace game::flow
