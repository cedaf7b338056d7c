#pragma once
// Draws what the desktop stand-in plug-in shows as clearly marked test ads over the game: the
// banner at its placement and size, and an open interstitial over the whole window. A banner
// laid out apart from the game takes a strip of the window's width, and the game's view
// (core::Screen) is the window above it, as an Android app's view is laid out above the banner.
// The player closes an interstitial with a click or touch on its close button, Escape (the back key) or a
// gamepad button of the "Cancel" input; while it is open the game is paused as an Android app
// is under an ad (onApplicationPause) and gets no input, up to the release of the closing press.
#include <memory>

#include "engine/android/desktop_ad_plugin.h"
#include "engine/core/color.h"
#include "engine/core/frame_system.h"
#include "engine/core/rect.h"
#include "engine/core/vector2.h"

namespace engine::gui {
class Font;
}

namespace engine::android {

class DesktopAdOverlay final : public core::FrameSystem {
 public:
  explicit DesktopAdOverlay(DesktopAdPlugin& plugin) : plugin_(plugin) {}

  // Pixels per Android dp on a screen of this size (a phone-like 360 dp on the short side).
  static float density(int width, int height);
  // These take the window's size and give pixels from the window's bottom-left corner.
  // The banner's rectangle.
  static core::Rect bannerRect(const DesktopAdView& view, int width, int height);
  // The strip that a banner laid out apart from the game takes (the full width); empty for
  // banners that lie over the game.
  static core::Rect reservedStrip(const DesktopAdView& view, int width, int height);
  // The interstitial's close button.
  static core::Rect closeButtonRect(int width, int height);

  void beginFrame() override;
  void endGui() override;

 private:
  bool closeRequested(const core::Rect& closeButton) const;
  // Whether a key, button or finger that can close the ad is still down.
  bool inputHeld() const;
  void drawBanner(const DesktopAdView& view, int width, int height);
  void drawInterstitial(int width, int height);
  void text(const char* utf8, core::Vector2 topLeft, float boxWidth, int size, float alignment,
            core::Color color, bool bold);

  DesktopAdPlugin& plugin_;
  DesktopAdView view_;      // what the plug-in shows, as this frame began
  bool paused_ = false;     // the game was told it is paused under the interstitial
  bool holdInput_ = false;  // the ad is gone, the press that closed it is not released yet
  std::shared_ptr<gui::Font> regular_;
  std::shared_ptr<gui::Font> bold_;
};

}  // namespace engine::android
