#pragma once
// The size of the screen (window or headless) in pixels, set by the platform backend.
namespace engine::core {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static bool landscape() { return width_ >= height_; }
  static void setSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
};

}  // namespace engine::core
