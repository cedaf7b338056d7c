/*
 * Drives a frame through the backend and collects its counts. beginFrame() empties the 2D list,
 * render() builds a queue for each camera and draws it, and endFrame() lays the 2D list on top,
 * presents and copies the stats. The drawing steps check backend_, so without graphics the same
 * sequence runs with the counts at zero.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/missing_runtime.h"
#include "engine/core/screen.h"
#include "engine/platform/image.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl/backend.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/texture.h"

namespace engine::render {

Renderer& Renderer::current() {
  if (!current_) core::missingRuntime("Renderer");
  return *current_;
}

// Defined here because unique_ptr needs the full RenderBackend type to destroy it, and the header
// only declares it.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::startGraphics(bool offscreen) {
  std::string error;
  backend_ = gl::Backend::create(offscreen, &error);
  if (!backend_) core::Log::error("Renderer: cannot draw with this OpenGL context: " + error);
  return backend_ != nullptr;
}

void Renderer::stopGraphics() { backend_.reset(); }

void Renderer::setPhaseTiming(bool on) {
  // Without a backend the request is dropped, not remembered, so it belongs after startGraphics().
  if (backend_) backend_->setPhaseTiming(on);
}

void Renderer::beginFrame() { DrawList2D::current().clear(); }

void Renderer::render() {
  stats_ = {};
  if (backend_) {
    backend_->beginFrame(core::Screen::windowWidth(), core::Screen::windowHeight(), core::Screen::viewBottom());
  }
  for (Camera* camera : Camera::allCameras()) {
    Camera::setCurrent(camera);
    if (!backend_) continue;
    // The one queue is rebuilt per camera, so drawCamera() must finish with it before the next
    // turn.
    queue_.build(*camera);
    backend_->drawCamera(*camera, queue_);
  }
}

void Renderer::endFrame() {
  if (backend_) {
    backend_->drawOverlay(DrawList2D::current());
    backend_->present();
    // From render() until this copy, stats() holds zeros.
    stats_ = backend_->stats();
  }
}

void Renderer::onSceneUnloaded() { LightmapSettings::clear(); }

std::shared_ptr<Texture> Renderer::captureFrame() { return backend_ ? backend_->capture() : nullptr; }

bool Renderer::saveScreenshot(const std::filesystem::path& file) {
  std::shared_ptr<Texture> frame = captureFrame();
  if (!frame) {
    core::Log::error("Renderer: no screenshot without a window: " + file.string());
    return false;
  }
  platform::Image image(frame->width(), frame->height(), frame->pixels());
  core::Status written = image.writeFile(file);
  if (!written) {
    core::Log::error("Renderer: cannot write the screenshot " + file.string() + ": " + written.error());
    return false;
  }
  return true;
}

}  // namespace engine::render
