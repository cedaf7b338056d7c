#pragma once
// Where a frame is drawn: straight into the window's back buffer, or, for windows that are
// never shown, into an offscreen colour and depth buffer that keeps the last frame for
// screenshots. Internal to engine_render's OpenGL backend.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace engine::render::gl {

class FrameTarget {
 public:
  explicit FrameTarget(bool offscreen) : offscreen_(offscreen) {}
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Binds it for drawing at this size (the offscreen buffer is remade when the size changes);
  // false when the driver refuses the offscreen buffer.
  bool bind(int width, int height);
  // The frame's pixels: RGBA rows from the top, alpha forced opaque. The window's back buffer
  // holds the frame only until the window swaps.
  std::vector<uint8_t> readPixels() const;
  // Copies this buffer's colour over `other` above its bottom `bottom` rows (`other` is bound
  // for drawing afterwards), stretched, with linear filtering or the nearest pixel.
  void blitTo(FrameTarget& other, int bottom, bool linear) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();

  bool offscreen_;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::render::gl
