/*
 * Gives a text element its font and size for the current size mode, once, when the component
 * awakes. The size mode is first reduced to a class the component supports, and that class then
 * selects the font file's suffix or the font size. Fixed fonts differ by file, dynamic ones by
 * size.
 */
#include "game/ui/ui_text_builder.h"

#include "engine/core/component_registry.h"
#include "engine/core/mathf.h"
#include "engine/core/world.h"
#include "engine/gui/font.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::ui {

void UiTextBuilder::registerType() {
  using T = UiTextBuilder;
  engine::core::registerEnum<AdoptSizeMode>("UiTextBuilder/AdoptSizeMode", {{"Ld", 0}, {"LdHd", 1}, {"LdMdHd", 2}});
  engine::core::registerEnum<AdaptTypes>("UiTextBuilder/AdaptTypes", {{"AutomaticFromLow", 0}, {"UseManualSizes", 1}});
  engine::core::registerStruct<LMHValues>("UiTextBuilder/LMHValues")
      .field("LD", &LMHValues::LD)
      .field("MD", &LMHValues::MD)
      .field("HD", &LMHValues::HD);
  engine::core::registerComponent<T>("UiTextBuilder")
      .field("IsDynamicFont", &T::IsDynamicFont)
      .field("RemoveComponent", &T::RemoveComponent)
      .field("AdoptToSize", &T::AdoptToSize)
      .field("AdoptTyp", &T::AdoptTyp)
      .field("SmallestSize", &T::SmallestSize)
      .field("SizeConversionFactor", &T::SizeConversionFactor)
      .field("ManualSizes", &T::ManualSizes)
      .field("SubPath", &T::SubPath)
      .field("FontName", &T::FontName)
      .field("element", &T::element);
}

// A class that is not supported falls back to low, not to the nearest one: with LdHd, "md" gives
// "ld" while "hd" stays "hd".
std::string UiTextBuilder::adoptedClass(const std::string& sizeMode, AdoptSizeMode adopt) {
  if (sizeMode == "md" && adopt == AdoptSizeMode::LdMdHd) return "md";
  if (sizeMode == "hd" && adopt != AdoptSizeMode::Ld) return "hd";
  return "ld";
}

// SubPath "Menu" and FontName "Title" in class "hd" give "UI/Menu/Title_HD", or "UI/Menu/Title"
// for a dynamic font.
std::string UiTextBuilder::fontPath(const std::string& sizeMode) const {
  std::string suffix;
  if (!IsDynamicFont) {
    std::string c = adoptedClass(sizeMode, AdoptToSize);
    suffix = c == "md" ? "_MD" : (c == "hd" ? "_HD" : "_LD");
  }
  return "UI/" + (SubPath.empty() ? std::string() : SubPath + "/") + FontName + suffix;
}

int UiTextBuilder::fontSize(const std::string& sizeMode) const {
  // A fixed font reports size 0, as its class is already chosen through the file name.
  if (!IsDynamicFont) return 0;
  const std::string c = adoptedClass(sizeMode, AdoptToSize);
  // Manual sizes name each class's size outright; otherwise the low size grows by the class factor.
  if (AdoptTyp == AdaptTypes::UseManualSizes) {
    const float manual = c == "md" ? ManualSizes.MD : (c == "hd" ? ManualSizes.HD : ManualSizes.LD);
    return engine::core::mathf::roundToInt(manual);
  }
  const float factor = c == "md" ? SizeConversionFactor.MD : (c == "hd" ? SizeConversionFactor.HD : SizeConversionFactor.LD);
  // A SmallestSize of 12 with a factor of 1.5 gives 18.
  return engine::core::mathf::roundToInt(SmallestSize * factor);
}

void UiTextBuilder::awake() {
  element = getComponent<engine::gui::ScreenText>();
  const std::string sizeMode = data::IO::Settings::SizeMode();
  if (engine::gui::ScreenText* text = element.get()) {
    // If loading fails, the element keeps its font, but the size is still set.
    if (auto font = engine::scene::Resources::load<engine::gui::Font>(fontPath(sizeMode))) text->setFont(font);
    text->fontSize = fontSize(sizeMode);
  }
  // Removal comes last, since the steps above use this component's fields; the text element itself
  // is not removed.
  if (RemoveComponent) engine::core::destroy(this);
}

}  // namespace game::ui
