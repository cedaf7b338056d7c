#pragma once
// A placeholder strip that marks where a banner will appear, with a caption giving its size.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/font.h"
#include "engine/gui/screen_texture.h"

namespace game::ads {

class TempAdController : public engine::core::Component {
 public:
  static void registerType();

  int HeightAt800x480 = 48;
  int HeightAt1280x800 = 66;
  int HeightAt1920x1080 = 100;
  std::shared_ptr<engine::gui::Font> infoFont;
  engine::core::Ref<engine::gui::ScreenTexture> myTex;  // on the same object

  void start() override;

  // The strip's height on this screen's resolution class.
  int stripHeight() const;
};

}  // namespace game::ads
