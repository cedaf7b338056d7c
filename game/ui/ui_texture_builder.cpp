/*
 * Turns a picture name, a resolution class and a language into a loaded texture and a pixel
 * rectangle for the screen element on the same object. It all happens in awake: the name is built,
 * the picture loaded, its size worked out, stretched and anchored, and the result written as the
 * element's pixel inset. The steps share width, height and the two pivot fields, so their order
 * counts: stretching overwrites the computed size, and anchoring takes its offsets from the size
 * that stands by then. Capable steers both naming and sizing, but no mode changes both.
 */
#include "game/ui/ui_texture_builder.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

using engine::core::Vector2;
using Picture = std::shared_ptr<engine::render::Texture>;

namespace {

// Every class other than "md" and "hd" counts as "ld" here.
std::string sizeClass(const std::string& sizeMode) { return sizeMode == "md" || sizeMode == "hd" ? sizeMode : "ld"; }

// Expects a class already narrowed by sizeClass; anything but "md" and "hd" gets the "_LD" ending.
const char* classSuffix(const std::string& c) { return c == "md" ? "_MD" : (c == "hd" ? "_HD" : "_LD"); }

// Scale from the "ld" size: 100 pixels become 160 for "md" and 215 for "hd".
float classFactor(const std::string& c) { return c == "md" ? 1.6f : (c == "hd" ? 2.15f : 1.0f); }

Vector2 rounded(Vector2 v) {
  return {engine::core::mathf::roundHalfEven(v.x), engine::core::mathf::roundHalfEven(v.y)};
}

}  // namespace

// The enum numbers here repeat those in the header by hand, so a changed or added value has to be
// entered in both places.
void UiTextureBuilder::registerType() {
  using T = UiTextureBuilder;
  engine::core::registerEnum<Capabilities>("UiTextureBuilder/Capabilities",
                                           {{"Low", 0}, {"LowHigh", 1}, {"LowMedHigh", 2}, {"None", 3},
                                            {"RecalculateFromHd", 4}, {"RecalculateFromLd", 5}, {"CustomFromLd", 6},
                                            {"CustomFixed", 7}});
  engine::core::registerEnum<Anchors>("UiTextureBuilder/Anchors",
                                      {{"Left", 0}, {"Right", 1}, {"Center", 2}, {"CenterTop", 3}, {"CenterBottom", 4},
                                       {"TopLeft", 5}, {"TopRight", 6}, {"BottomLeft", 7}, {"BottomRight", 8}});
  engine::core::registerEnum<StretchMode>("UiTextureBuilder/StretchMode",
                                          {{"None", 0}, {"FullWidth", 1}, {"FullHeight", 2}, {"FullScreen", 3}});
  engine::core::registerComponent<T>("UiTextureBuilder")
      .field("Capable", &T::Capable)
      .field("AnchorAt", &T::AnchorAt)
      .field("Stretch", &T::Stretch)
      .field("CustomPxSize", &T::CustomPxSize)
      .field("CustomMdSize", &T::CustomMdSize)
      .field("CustomHdSize", &T::CustomHdSize)
      .field("LanguageCheck", &T::LanguageCheck)
      .field("SubPath", &T::SubPath)
      .field("TexName", &T::TexName)
      .field("width", &T::width)
      .field("height", &T::height)
      .field("my", &T::my);
}

// The class suffix comes before the language suffix. With LowHigh, class "md", LanguageCheck on,
// language "German", SubPath "Menu" and TexName "start", the result is "UI/Menu/start_LD_DE".
std::string UiTextureBuilder::pictureName(const std::string& sizeMode, const std::string& language) const {
  const std::string c = sizeClass(sizeMode);
  std::string suffix;
  switch (Capable) {
    case Capabilities::Low: suffix = "_LD"; break;
    // This mode has no medium picture, so "md" shares the low one.
    case Capabilities::LowHigh: suffix = c == "hd" ? "_HD" : "_LD"; break;
    case Capabilities::LowMedHigh: suffix = classSuffix(c); break;
    default: break;
  }
  // Every language other than "German" takes the English picture.
  if (LanguageCheck) suffix += language == "German" ? "_DE" : "_EN";
  return "UI/" + (SubPath.empty() ? std::string() : SubPath + "/") + TexName + suffix;
}

Vector2 UiTextureBuilder::sizeFor(const std::string& sizeMode, Vector2 pictureSize) const {
  const std::string c = sizeClass(sizeMode);
  switch (Capable) {
    case Capabilities::RecalculateFromHd:
      if (c == "ld") return pictureSize / 2.15f;
      if (c == "md") return pictureSize / 1.6f;
      return pictureSize;
    // A picture 33 pixels wide becomes 52.8 for "md" and is rounded to 53.
    case Capabilities::RecalculateFromLd: return rounded(pictureSize * classFactor(c));
    case Capabilities::CustomFromLd: return rounded(CustomPxSize * classFactor(c));
    // Like CustomFromLd, this ignores the picture's own size, so the element keeps its size even
    // when no picture could be loaded.
    case Capabilities::CustomFixed: return c == "md" ? CustomMdSize : (c == "hd" ? CustomHdSize : CustomPxSize);
    default: return pictureSize;
  }
}

// Falls back in two steps and can still return null, when neither the plain fallback nor its class
// variant loads; awake copes with that.
Picture UiTextureBuilder::loadPicture(const std::string& name, const std::string& sizeMode) const {
  if (Picture found = engine::scene::Resources::load<engine::render::Texture>(name)) return found;
  const std::string object = gameObject().name();
  engine::core::Log::error("[UiTextureBuilder]: <" + object + "> Could not find the texture at '" + name +
                           "'. Leave 'SubPath' blank if the texture is located at 'Resources/UI/'. Do not enter any "
                           "slashes in the <TexName> field. ");
  engine::core::Log::warning(object + ": Using FALLBACK texture!");
  if (Picture fallback = engine::scene::Resources::load<engine::render::Texture>(kFallbackPicture)) return fallback;
  // The art pipeline makes every picture under "UI/" once per class: the class's copy stands in.
  return engine::scene::Resources::load<engine::render::Texture>(std::string(kFallbackPicture) +
                                                                 classSuffix(sizeClass(sizeMode)));
}

void UiTextureBuilder::awake() {
  my = getComponent<engine::gui::ScreenTexture>();
  if (!my) return;
  const std::string sizeMode = data::IO::Settings::SizeMode();
  // The language is read only when the name depends on it; otherwise pictureName never looks at
  // the empty string.
  const std::string language = LanguageCheck ? data::IO::Settings::SysLang() : std::string();
  my->texture = loadPicture(pictureName(sizeMode, language), sizeMode);
  // Without a texture the size starts at zero, which keeps the modes that scale the picture at
  // zero too.
  Vector2 picture = my->texture ? Vector2{static_cast<float>(my->texture->width()), static_cast<float>(my->texture->height())}
                                : Vector2{};
  Vector2 size = sizeFor(sizeMode, picture);
  width = size.x;
  height = size.y;
  stretch();
  anchor();
  my->pixelInset = {pivotX_, pivotY_, width, height};
}

// Replaces only the stretched side and leaves the other as sizeFor gave it, so the picture's
// proportions are not kept.
void UiTextureBuilder::stretch() {
  if (Stretch == StretchMode::FullWidth || Stretch == StretchMode::FullScreen) {
    width = static_cast<float>(engine::core::Screen::width());
  }
  if (Stretch == StretchMode::FullHeight || Stretch == StretchMode::FullScreen) {
    height = static_cast<float>(engine::core::Screen::height());
  }
}

// Finds the offset from the element's position to the picture's lower left corner, with y pointing
// up. A 200 by 100 picture anchored at Center starts at (-100, -50); at TopLeft it starts at (0,
// -100) and hangs below the position.
void UiTextureBuilder::anchor() {
  const float w = width;
  const float h = height;
  Vector2 p{-w / 2, 0.0f};
  switch (AnchorAt) {
    case Anchors::Left: p = {0.0f, -h / 2}; break;
    case Anchors::Right: p = {-w, -h / 2}; break;
    case Anchors::Center: p = {-w / 2, -h / 2}; break;
    case Anchors::CenterTop: p = {-w / 2, -h}; break;
    case Anchors::CenterBottom: p = {-w / 2, 0.0f}; break;
    case Anchors::TopLeft: p = {0.0f, -h}; break;
    case Anchors::TopRight: p = {-w, -h}; break;
    case Anchors::BottomLeft: p = {0.0f, 0.0f}; break;
    case Anchors::BottomRight: p = {-w, 0.0f}; break;
  }
  pivotX_ = p.x;
  pivotY_ = p.y;
}

}  // namespace game::ui
