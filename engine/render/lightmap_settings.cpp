/*
 * Looks up a slot's colour lightmap, testing for negatives before the cast to size_t.
 */
#include "engine/render/lightmap_settings.h"

namespace engine::render {

std::shared_ptr<Texture> LightmapSettings::colorAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= lightmaps_.size()) return nullptr;
  return lightmaps_[static_cast<size_t>(index)].lightmapColor;
}

}  // namespace engine::render
