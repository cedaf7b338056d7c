#pragma once
// The lightmap table of the loaded scene: renderers with a lightmap index draw their lit
// materials with the colour lightmap of that slot, read through the mesh's uv2 (scaled and
// offset by the renderer). A lightmap texel of 0.5 leaves the albedo as it is; brighter texels
// light it up to twice its value.
#include <memory>
#include <vector>

namespace engine::render {

class Texture;

struct LightmapData {
  std::shared_ptr<Texture> lightmapColor;
  std::shared_ptr<Texture> lightmapDir;  // kept, not used
  std::shared_ptr<Texture> shadowMask;   // kept, not used
};

class LightmapSettings {
 public:
  static const std::vector<LightmapData>& lightmaps() { return lightmaps_; }
  static void setLightmaps(std::vector<LightmapData> lightmaps) { lightmaps_ = std::move(lightmaps); }
  // The colour lightmap of a slot, or null for a slot that is out of range or empty.
  static std::shared_ptr<Texture> colorAt(int index);
  static void clear() { lightmaps_.clear(); }

 private:
  static inline std::vector<LightmapData> lightmaps_;
};

}  // namespace engine::render
