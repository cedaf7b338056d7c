#pragma once
// What the quality setting changes in a car park's merged meshes when the scene loads: on the
// lowest level the walls, pillars, ceilings and concrete floors are drawn in flat colours of their
// own ("Materials/Carpark/Low/..."), which saves the texture reads, and the lamps' halos go.
#include <string>

#include <nlohmann/json.hpp>

namespace scene_gen {

class QualityDressing {
 public:
  // Adds the quality components to a chunk's mesh object; `surface` is the chunk's surface
  // ("wall", "glow" ...) and `material` the resource of its material.
  static void dress(nlohmann::json& meshObject, const std::string& surface, const std::string& material);
  // The flat material of the lowest quality for a material, or "" when the surface keeps its own.
  static std::string lowMaterial(const std::string& surface, const std::string& material);
};

}  // namespace scene_gen
