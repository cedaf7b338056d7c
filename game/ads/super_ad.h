#pragma once
// The studio's own promotion picture: asks the ad service which picture to show, takes it from
// the file cache or downloads it, places it on the screen, and on the first tap reports the tap
// and opens the studio's store page or web site (by the stored store back link).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/gui/screen_text.h"
#include "engine/gui/screen_texture.h"
#include "engine/platform/image.h"
#include "engine/render/texture.h"

namespace game::ads {

class SuperAd : public engine::core::Component {
 public:
  enum class SuperAdModes : int32_t {
    Smart = 0,          // at this object's position, aligned
    SmartRefAlign = 1,  // attached below ReferenceField, following its colour
    Legacy = 2,         // at the top centre of the screen
    TextureOnly = 3,    // not shown: only handed over in deliveredTexture
  };
  enum class AlignModes : int32_t {
    Left = 0,
    Right = 1,
    Center = 2,
    TopCenter = 3,
    TopLeft = 4,
    TopRight = 5,
    BottomCenter = 6,
    BottomLeft = 7,
    BottomRight = 8,
  };

  static void registerType();

  SuperAdModes AdMode = SuperAdModes::SmartRefAlign;
  AlignModes Alignment = AlignModes::Center;
  std::string aa;   // the ad service query; it answers the picture's file name
  std::string aar;  // the base address the file name is appended to
  std::string laa;  // the usage-report service
  engine::core::Ref<engine::gui::ScreenTexture> ReferenceField;
  std::shared_ptr<engine::render::Texture> deliveredTexture;
  engine::core::Ref<engine::gui::ScreenTexture> displayTex;
  std::string deliveredMsg;
  bool loading = false;
  bool swapNow = false;
  bool clicked = false;
  int useBackLink = 0;
  engine::core::Ref<engine::gui::ScreenText> adlog;

  void start() override;
  void update() override;

  engine::core::Routine loadImages();
  void createAdField(const engine::platform::Image& picture);
  // Pictures are made for "hd" screens: the size scaled to the resolution class, placed by
  // Alignment, as a pixel inset (x, y, w, h).
  engine::core::Rect getAlignedRect(int w, int h) const;
  // Right edge at the reference position, 2 px below the reference rectangle.
  engine::core::Rect getAttachedRect(int w, int h, const engine::core::Rect& r) const;

  static constexpr float kRetryPause = 6.0f;

 private:
  void handleTap();
  bool releasedOverPicture() const;
  std::string storeAddress() const;
};

}  // namespace game::ads
