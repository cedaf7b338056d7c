#pragma once
// The OpenGL 3.3 backend: draws every frame into the window's back buffer, or for a window
// that is never shown into an offscreen buffer. Below full render scale the 3D scene is drawn
// into a smaller buffer of its own and stretched over the game's view before the 2D list, which
// is always drawn at the frame's own size. Internal to engine_render.
#include <memory>
#include <string>

#include "engine/render/gl/frame_target.h"
#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/overlay_drawer.h"
#include "engine/render/gl/phase_clock.h"
#include "engine/render/gl/scene_drawer.h"
#include "engine/render/render_backend.h"

namespace engine::render::gl {

class Backend final : public RenderBackend {
 public:
  // Null with the reason when the current context cannot serve.
  static std::unique_ptr<Backend> create(bool offscreen, std::string* error);

  void beginFrame(int windowWidth, int windowHeight, int viewBottom) override;
  void drawCamera(const Camera& camera, const RenderQueue& queue) override;
  void drawOverlay(const DrawList2D& list) override;
  void present() override;
  std::shared_ptr<Texture> capture() override;
  RenderStats& stats() override { return stats_; }
  void setPhaseTiming(bool on) override { phaseClock_.setOn(on); }

 private:
  explicit Backend(bool offscreen);
  bool init(std::string* error);
  void beginScaledScene();
  void finishScaledScene();

  GpuCache cache_;
  SceneDrawer scene_;
  OverlayDrawer overlay_;
  FrameTarget target_;
  FrameTarget sceneTarget_{true};
  RenderStats stats_;
  // The game's view, and the window's rows below it.
  int width_ = 0, height_ = 0, viewBottom_ = 0;
  bool targetOk_ = false;
  // The 3D scene goes to sceneTarget_ until the 2D list starts.
  bool sceneScaled_ = false;
  float sceneScale_ = 1.0f;
  PhaseClock phaseClock_;
  int framesSinceCollect_ = 0;
  bool errorLogged_ = false;
};

}  // namespace engine::render::gl
