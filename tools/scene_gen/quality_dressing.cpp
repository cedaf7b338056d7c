/*
 * Appends quality components to a mesh object's JSON. Halos get a deletion rule and nothing else;
 * other surfaces get a material switch only if lowMaterial() finds them a flat variant.
 */
#include "tools/scene_gen/quality_dressing.h"

#include <array>
#include <string_view>

namespace scene_gen {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 4> kFlatAtLow{"wall", "pillar", "ceiling", "floor_concrete"};
constexpr std::string_view kMaterials = "Materials/Carpark/";

}  // namespace

// Inserts "Low/" after the folder: "Materials/Carpark/Wall" becomes "Materials/Carpark/Low/Wall".
// A material outside that folder gives "", even on a listed surface.
std::string QualityDressing::lowMaterial(const std::string& surface, const std::string& material) {
  bool flat = false;
  for (std::string_view s : kFlatAtLow) flat = flat || s == surface;
  if (!flat || material.rfind(kMaterials, 0) != 0) return "";
  return std::string(kMaterials) + "Low/" + material.substr(kMaterials.size());
}

void QualityDressing::dress(json& o, const std::string& surface, const std::string& material) {
  if (surface == "glow") {
    o["components"].push_back({{"type", "DeleteAtQuality"}, {"fields", {{"MinQualityLevel", "Default"}}}});
    return;
  }
  std::string low = lowMaterial(surface, material);
  if (low.empty()) return;
  // Only the lowest level differs; the other three name the original material, so switching back
  // up restores it.
  o["components"].push_back({{"type", "ApplyQualityController"},
                             {"fields",
                              {{"QualityLow", low},
                               {"QualityNormal", material},
                               {"QualityHigh", material},
                               {"QualityBest", material}}}});
}

}  // namespace scene_gen
