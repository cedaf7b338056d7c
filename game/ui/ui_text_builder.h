#pragma once
// Gives the text element on its object the font of the device's resolution class from "UI/"
// (and a pixel size scaled by the class for scalable fonts) as soon as it is created, so that
// the scene's other components see the finished text; by default it then removes itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/screen_text.h"

namespace game::ui {

class UiTextBuilder : public engine::core::Component {
 public:
  // Which classes have their own font variant.
  enum class AdoptSizeMode { Ld = 0, LdHd = 1, LdMdHd = 2 };
  // Sizes of scalable fonts: the smallest size times the class factor, or the class's manual size.
  enum class AdaptTypes { AutomaticFromLow = 0, UseManualSizes = 1 };
  // One value per resolution class.
  struct LMHValues {
    float LD = 0.0f;
    float MD = 0.0f;
    float HD = 0.0f;
  };

  static void registerType();

  bool IsDynamicFont = false;
  bool RemoveComponent = true;
  AdoptSizeMode AdoptToSize = AdoptSizeMode::Ld;
  AdaptTypes AdoptTyp = AdaptTypes::AutomaticFromLow;
  float SmallestSize = 10.0f;
  LMHValues SizeConversionFactor{1.0f, 1.6f, 2.15f};
  LMHValues ManualSizes;
  std::string SubPath;   // a folder under "UI/" (no slashes), or empty
  std::string FontName;  // without suffix
  engine::core::Ref<engine::gui::ScreenText> element;

  void awake() override;

  // The class whose variant is used ("ld", "md" or "hd") under AdoptToSize.
  static std::string adoptedClass(const std::string& sizeMode, AdoptSizeMode adopt);
  // The resource path of the font for a class.
  std::string fontPath(const std::string& sizeMode) const;
  // The pixel size for a class (0: the font's own size).
  int fontSize(const std::string& sizeMode) const;
};

}  // namespace game::ui
