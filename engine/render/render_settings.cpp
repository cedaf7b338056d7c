/*
 * Restores the defaults; the numbers repeat the header's initialisers, so both must change
 * together.
 */
#include "engine/render/render_settings.h"

namespace engine::render {

void RenderSettings::reset() {
  ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
}

}  // namespace engine::render
