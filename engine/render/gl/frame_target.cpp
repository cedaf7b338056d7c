/*
 * Gives the renderer one drawing destination with two backings: framebuffer 0, or a framebuffer
 * object with colour and depth-stencil renderbuffers made at the requested size. bind() comes
 * first, because it records the size that readPixels() and blitTo() work from. GL objects are
 * deleted on a resize and in the destructor, so a current context is needed there too.
 */
#include "engine/render/gl/frame_target.h"

#include <algorithm>

namespace engine::render::gl {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
}

bool FrameTarget::bind(int width, int height) {
  if (!offscreen_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    return true;
  }
  if (framebuffer_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // With the handle and the size back at 0, readPixels() returns nothing and the next bind()
    // tries to make the buffers again.
    release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = height_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void FrameTarget::blitTo(FrameTarget& other, int bottom, bool linear) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.framebuffer_);
  // Colour alone is copied, as GL refuses linear filtering for depth. With `bottom` 40 and a
  // target 600 high, rows 40 to 599 are filled.
  glBlitFramebuffer(0, 0, width_, height_, 0, bottom, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                    linear ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, other.framebuffer_);
}

std::vector<uint8_t> FrameTarget::readPixels() const {
  if ((offscreen_ && !framebuffer_) || width_ <= 0 || height_ <= 0) return {};
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  if (!offscreen_) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> out(bottomUp.size());
  for (int y = 0; y < height_; ++y) {
    // GL's first row is the lowest: at height 3, output row 0 comes from row 2.
    std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(row * (height_ - 1 - y)), row,
                out.begin() + static_cast<ptrdiff_t>(row * y));
  }
  // The screen has no transparency: a picture of it is opaque.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

}  // namespace engine::render::gl
