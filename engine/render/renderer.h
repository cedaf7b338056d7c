#pragma once
// The renderer: every frame it draws the 3D scene for each enabled camera (by depth), opaque
// objects first, then transparent ones from back to front, then particles; after the screen
// elements and the GUI it draws the frame's 2D list on top. The list (and the pictures its quads
// hold) stays until the next frame begins, so that what the last frame drew can be read. Without
// graphics (headless) nothing is drawn, but cameras still take their turn as the current camera
// and the 2D list is still emptied every frame.
#include <filesystem>
#include <memory>

#include "engine/core/frame_system.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_stats.h"

namespace engine::runtime {
class Runtime;
}

namespace engine::render {

class RenderBackend;
class Texture;

class Renderer : public core::FrameSystem {
 public:
  // The renderer of the runtime that exists.
  static Renderer& current();

  Renderer();
  ~Renderer() override;

  // Draws through OpenGL from now on; the caller's OpenGL 3.3 context must be current. Frames
  // go to the window's back buffer, or with `offscreen` (a window that is never shown) into a
  // buffer of their own. False (with the reason logged) when the context cannot serve.
  bool startGraphics(bool offscreen = false);
  // Frees the GPU objects while the context is still current; back to drawing nothing.
  void stopGraphics();
  bool hasGraphics() const { return backend_ != nullptr; }

  // The last frame as a picture, or null without graphics. A shown window holds its frame only
  // until it swaps: capture between the frame and the swap. Offscreen frames stay until the next.
  std::shared_ptr<Texture> captureFrame();
  // Writes the last frame (as captureFrame) as a PNG file; false (logged) without graphics or
  // when the file cannot be written.
  bool saveScreenshot(const std::filesystem::path& file);

  const RenderStats& stats() const { return stats_; }
  // Benchmarks: the stats also time each part of the frame (it waits for the GPU after each).
  void setPhaseTiming(bool on);

  void beginFrame() override;
  void render() override;
  void endFrame() override;
  void onSceneUnloaded() override;

 private:
  friend class runtime::Runtime;
  static inline Renderer* current_ = nullptr;

  std::unique_ptr<RenderBackend> backend_;
  RenderQueue queue_;
  RenderStats stats_;
};

}  // namespace engine::render
