#pragma once
// Gives the texture element on its object the picture of the resolution class (and language)
// from "UI/" as soon as it is created, sizes it, stretches it to the screen if asked and anchors
// it; a missing picture is replaced by the fallback picture, with an error and a warning.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/gui/screen_texture.h"

namespace game::ui {

class UiTextureBuilder : public engine::core::Component {
 public:
  // Which picture variants exist and how the size is found.
  enum class Capabilities {
    Low = 0,
    LowHigh = 1,
    LowMedHigh = 2,
    None = 3,
    RecalculateFromHd = 4,
    RecalculateFromLd = 5,
    CustomFromLd = 6,
    CustomFixed = 7
  };
  // Which point of the picture sits on the element's position.
  enum class Anchors { Left = 0, Right = 1, Center = 2, CenterTop = 3, CenterBottom = 4, TopLeft = 5, TopRight = 6, BottomLeft = 7, BottomRight = 8 };
  enum class StretchMode { None = 0, FullWidth = 1, FullHeight = 2, FullScreen = 3 };

  static constexpr const char* kFallbackPicture = "UI/Global/fallback";

  static void registerType();

  Capabilities Capable = Capabilities::LowHigh;
  Anchors AnchorAt = Anchors::CenterBottom;
  StretchMode Stretch = StretchMode::None;
  engine::core::Vector2 CustomPxSize;
  engine::core::Vector2 CustomMdSize;
  engine::core::Vector2 CustomHdSize;
  bool LanguageCheck = false;  // the picture has a German and an English variant
  std::string SubPath;         // a folder under "UI/" (no slashes), or empty
  std::string TexName;         // without suffixes, no slashes
  float width = 0.0f;          // the resulting size in pixels
  float height = 0.0f;
  engine::core::Ref<engine::gui::ScreenTexture> my;

  void awake() override;

  // The resource path of the picture for a class and a language.
  std::string pictureName(const std::string& sizeMode, const std::string& language) const;
  // The size in pixels for a class, from the picture's own size.
  engine::core::Vector2 sizeFor(const std::string& sizeMode, engine::core::Vector2 pictureSize) const;
  engine::core::Vector2 pivot() const { return {pivotX_, pivotY_}; }

 private:
  std::shared_ptr<engine::render::Texture> loadPicture(const std::string& name, const std::string& sizeMode) const;
  void stretch();
  void anchor();

  float pivotX_ = 0.0f;
  float pivotY_ = 0.0f;
};

}  // namespace game::ui
