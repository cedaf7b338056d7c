#include "engine/render/gl/backend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture.h"

namespace engine::render::gl {
namespace {
// About a tenth of a mission view's triangles: enough flushes to keep the rasteriser's threads
// busy while the scene is prepared, few enough that each still carries a good share of work.
constexpr int kSoftwareFlushTriangles = 3000;
}  // namespace

Backend::Backend(bool offscreen) : scene_(cache_), overlay_(cache_), target_(offscreen) {}

std::unique_ptr<Backend> Backend::create(bool offscreen, std::string* error) {
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                        std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  std::unique_ptr<Backend> b(new Backend(offscreen));
  if (!b->init(error)) return nullptr;
  return b;
}

bool Backend::init(std::string* error) {
  if (!scene_.init(error) || !overlay_.init(error)) return false;
  // On a GPU a flush in the middle of a frame only costs (a tiled one stores and reloads its
  // tiles); a software rasteriser's threads wait for one before they draw anything.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer = name ? name : "";
  bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
  scene_.setFlushTriangles(software ? kSoftwareFlushTriangles : 0);
  return true;
}

void Backend::beginFrame(int windowWidth, int windowHeight, int viewBottom) {
  stats_ = {};
  phaseClock_.start();
  viewBottom_ = std::clamp(viewBottom, 0, windowHeight - 1);
  width_ = windowWidth;
  height_ = windowHeight - viewBottom_;
  targetOk_ = target_.bind(windowWidth, windowHeight);
  if (!targetOk_) {
    if (!errorLogged_) core::Log::error("Renderer: the offscreen frame buffer cannot be made");
    errorLogged_ = true;
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, windowWidth, windowHeight);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // The stretched scene covers the whole view: its own clear is enough unless the window has
  // rows below the view.
  if (viewBottom_ > 0) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  beginScaledScene();
  if (!sceneScaled_ && viewBottom_ == 0) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Every few seconds, GPU copies of meshes and textures that are gone are freed.
  if (++framesSinceCollect_ >= 300) {
    cache_.collect();
    framesSinceCollect_ = 0;
  }
  stats_.clearMs += phaseClock_.lap();
}

void Backend::beginScaledScene() {
  sceneScale_ = QualitySettings::renderScale();
  sceneScaled_ = false;
  if (sceneScale_ >= 1.0f) return;
  int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * sceneScale_)));
  int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * sceneScale_)));
  // Without the smaller buffer the scene is drawn at full size.
  if (!sceneTarget_.bind(w, h)) {
    target_.bind(target_.width(), target_.height());
    return;
  }
  sceneScaled_ = true;
  glViewport(0, 0, w, h);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Backend::finishScaledScene() {
  if (!sceneScaled_) return;
  sceneTarget_.blitTo(target_, viewBottom_, QualitySettings::linearUpscale());
  glViewport(0, 0, target_.width(), target_.height());
  sceneScaled_ = false;
}

void Backend::drawCamera(const Camera& camera, const RenderQueue& queue) {
  if (!targetOk_) return;
  core::Rect r = camera.pixelRect();
  float k = sceneScaled_ ? sceneScale_ : 1.0f;
  // The scaled scene's buffer is the view; the window has the view above its bottom rows.
  int frameW = sceneScaled_ ? sceneTarget_.width() : target_.width();
  int frameH = sceneScaled_ ? sceneTarget_.height() : target_.height();
  int viewY = sceneScaled_ ? 0 : viewBottom_;
  auto x = static_cast<GLint>(std::lround(r.x * k)), y = static_cast<GLint>(std::lround(r.y * k)) + viewY;
  auto w = static_cast<GLsizei>(std::lround(r.width * k)), h = static_cast<GLsizei>(std::lround(r.height * k));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // A scissored clear costs a drawn quad on a software renderer; a full-screen one is cheap.
  bool partial = x > 0 || y > 0 || w < frameW || h < frameH;
  if (partial) {
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
  const core::Color& bg = camera.backgroundColor;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);
  stats_.clearMs += phaseClock_.lap();
  scene_.draw(camera, queue, stats_);
  stats_.sceneMs += phaseClock_.lap();
  ++stats_.cameras;
}

void Backend::drawOverlay(const DrawList2D& list) {
  if (!targetOk_) return;
  finishScaledScene();
  stats_.upscaleMs += phaseClock_.lap();
  overlay_.draw(list, target_.width(), target_.height(), viewBottom_, stats_);
  stats_.overlayMs += phaseClock_.lap();
}

void Backend::present() {
  if (!targetOk_) return;
  GLenum err = glGetError();
  if (err != GL_NO_ERROR && !errorLogged_) {
    core::Log::error("Renderer: OpenGL error " + std::to_string(err));
    errorLogged_ = true;
  }
}

std::shared_ptr<Texture> Backend::capture() {
  std::vector<uint8_t> px = target_.readPixels();
  if (px.empty()) return nullptr;
  return std::make_shared<Texture>(target_.width(), target_.height(), std::move(px));
}

}  // namespace engine::render::gl
