/*
 * Reads a steady clock after glFinish(), with start() called first so that lap() has an earlier
 * reading to subtract from.
 */
#include "engine/render/gl/phase_clock.h"

#include <epoxy/gl.h>

namespace engine::render::gl {

void PhaseClock::start() {
  if (!on_) return;
  glFinish();
  last_ = std::chrono::steady_clock::now();
}

float PhaseClock::lap() {
  if (!on_) return 0.0f;
  glFinish();
  auto now = std::chrono::steady_clock::now();
  float ms = std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
  return ms;
}

}  // namespace engine::render::gl
