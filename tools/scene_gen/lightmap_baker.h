#pragma once
// The lightmap of a scene's large floors: one atlas a scene, into which every floor chunk gets a
// rectangle and its uv2. A texel holds what the vertex colours cannot show at their cell size
// (the pools of light under the lamps, the soft contact shadows at the foot of pillars, walls and
// kerbs): the light at the texel divided by the light the vertex colours give there, stored
// around 128 (= 1.0, the shader doubles it), so a lit floor keeps its vertex colours and gains
// the detail. The scene draws the lightmap from quality level 2 on: below, its serializer is
// removed when the scene loads and the floors keep their unlit materials.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/image.h"
#include "tools/scene_gen/building.h"
#include "tools/scene_gen/building_mesher.h"
#include "tools/scene_gen/lamp_shadows.h"
#include "tools/scene_gen/light_bake.h"
#include "tools/scene_gen/lightmap_atlas.h"

namespace scene_gen {

class LightmapBaker {
 public:
  struct Options {
    int width = 1024, height = 512;
    int gutter = 3;                  // texels kept free around every island and rectangle
    float maxTexelsPerMetre = 16.0f;  // the finest density tried; coarser ones until all fits
  };
  // A lit chunk's place in the atlas: uv2 of its mesh times `tiling` plus `offset`.
  struct Placement {
    std::string chunk;  // SceneWriter::chunkName
    TexelRect rect;
    engine::core::Vector2 tiling, offset;
  };
  struct Atlas {
    engine::platform::Image image;
    std::vector<Placement> placements;
    float texelsPerMetre = 0.0f;
  };

  LightmapBaker(const Building& building, const LightBake& light) : LightmapBaker(building, light, Options{}) {}
  LightmapBaker(const Building& building, const LightBake& light, Options options)
      : b_(building), light_(light), shadows_(building, light.lamps()), options_(options) {}

  // The chunks that carry the lightmap: the floors of every storey and of the ramp.
  static bool lit(const Chunk& chunk);
  // Lays the lit chunks out in the atlas (writing their meshes' uv2) and bakes it. Throws
  // std::runtime_error when they do not fit even at a coarse density.
  Atlas bake(std::vector<Chunk>& chunks) const;
  // The light a texel shows: the vertex bake's model without its limit at 1, with the bright
  // pool that every lamp throws straight down, the lamps' shadows and the kerbs' contact shadow,
  // all of them narrower than a vertex cell.
  engine::core::Color texelLight(const Vector3& position, const Vector3& normal) const;

  // Resource names of a scene's lightmap and of the lightmapped copy of a material.
  static std::string lightmapResource(const std::string& scene) { return "Textures/Lightmaps/" + scene; }
  static std::string litMaterial(const std::string& scene, const std::string& material);
  // Gives the scene its lightmap: the serializer (on an object removed below quality 2), and on
  // every lit chunk's object its element and the quality rule that switches it to the
  // lightmapped material from level 2 on.
  static void dress(nlohmann::json& scene, const Atlas& atlas, const std::string& sceneName);
  // Writes the atlas and the lightmapped materials into the generated content; `content` holds
  // the source materials.
  static void write(const Atlas& atlas, const nlohmann::json& scene, const std::string& sceneName,
                    const std::filesystem::path& content, const std::filesystem::path& out);
  // A mission scene's last step: dresses it with its lightmap, writes the atlas, the lit
  // materials and the scene file "Scenes/<sceneName>.json" under `out`, and logs the density.
  static void writeLitScene(nlohmann::json scene, const Atlas& atlas, const std::string& sceneName,
                            const std::filesystem::path& content, const std::filesystem::path& out, std::ostream& log);

 private:
  float kerbOcclusion(const Vector3& position) const;

  const Building& b_;
  const LightBake& light_;
  LampShadows shadows_;
  Options options_;
};

}  // namespace scene_gen
