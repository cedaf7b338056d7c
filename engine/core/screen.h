#pragma once
// The size of the screen in pixels, set by the platform backend: the window (or the headless
// frame) and, inside it, the game's view. A banner laid out apart from the game takes rows at
// the window's bottom and the game's view is the rest above them. Everything the game places,
// draws or reads from the pointer is in the view's pixels, from its bottom-left corner.
#include <algorithm>

namespace engine::core {

class Screen {
 public:
  // The game's view.
  static int width() { return windowWidth_; }
  static int height() { return windowHeight_ - viewBottom(); }
  // The device's orientation: the window's, whatever a banner takes of it.
  static bool landscape() { return windowWidth_ >= windowHeight_; }
  static int windowWidth() { return windowWidth_; }
  static int windowHeight() { return windowHeight_; }
  // The window's rows below the game's view (the view keeps one row at least).
  static int viewBottom() { return std::min(viewBottom_, windowHeight_ - 1); }

  static void setSize(int width, int height) {
    windowWidth_ = width > 0 ? width : 1;
    windowHeight_ = height > 0 ? height : 1;
  }
  // Leaves `rows` at the window's bottom to the platform (0: the view is the whole window).
  static void setViewBottom(int rows) { viewBottom_ = std::max(0, rows); }

 private:
  static inline int windowWidth_ = 1280;
  static inline int windowHeight_ = 720;
  static inline int viewBottom_ = 0;
};

}  // namespace engine::core
