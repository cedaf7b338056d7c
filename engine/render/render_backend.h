#pragma once
// What draws a frame on the GPU. The renderer decides what is seen and in which order; a
// backend turns that into drawing. Only the OpenGL backend exists; headless runs have none.
#include <memory>

#include "engine/render/render_stats.h"

namespace engine::render {

class Camera;
class DrawList2D;
class RenderQueue;
class Texture;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // A new frame of a window of this size in pixels, whose bottom `viewBottom` rows lie below the
  // game's view: cameras and the 2D list are placed in the view's pixels.
  virtual void beginFrame(int windowWidth, int windowHeight, int viewBottom) = 0;
  virtual void drawCamera(const Camera& camera, const RenderQueue& queue) = 0;
  // The 2D list over everything drawn so far, in its order.
  virtual void drawOverlay(const DrawList2D& list) = 0;
  // Hands the finished frame on (the window then swaps).
  virtual void present() = 0;
  // The last frame's pixels (RGBA, rows from the top), or null when it cannot be read.
  virtual std::shared_ptr<Texture> capture() = 0;
  virtual RenderStats& stats() = 0;
  // Times each part of the frame into the stats (see RenderStats); off by default.
  virtual void setPhaseTiming(bool on) = 0;
};

}  // namespace engine::render
