#pragma once
// Reads the render assets that content keeps as JSON: materials ("Materials/...") and animation
// clips, through the type registry like every other content file. A value that cannot be read
// is logged with file and field and keeps its default; what can be read is kept.
//
// Material:  {"shader": "LitTextured" | "UnlitTextured" | "Transparent" | "AdditiveGlow",
//             "renderQueue": 3000, "doubleSided": true,
//             "textures": {"_MainTex": "Textures/road"  or  {"texture": "Textures/road",
//                          "offset": [0, 0], "scale": [4, 1]}},
//             "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Intensity": 2.5}}
// Clip:      {"name": "rank_star_in_hd", "length": 0.5, "wrapMode": "Once" | "Loop" | ...,
//             "tracks": [{"path": "Star", "component": "Transform", "property": "localScale",
//                         "step": false, "keys": [[0, 0, 0, 0], [0.5, 1, 1, 1]]}]}
//            A key is [time, value...] or {"time": t, "value": [...]}, with 1 to 4 values.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine::render {

class AnimationClip;
class Material;

class ContentReader {
 public:
  // Makes the file records known to the type registry; done by the first read too, but the
  // loaders call it at start, before reads may run on a loading thread.
  static void registerTypes();

  // `label` names the file in messages ("Materials/Carpark/road.json"). Fails when the text
  // is no JSON object.
  static core::Result<std::shared_ptr<Material>> readMaterial(std::string_view json, const std::string& label);
  // `fallbackName` names the clip when the file gives no name (its file name).
  static core::Result<std::shared_ptr<AnimationClip>> readAnimationClip(std::string_view json, const std::string& label,
                                                                        const std::string& fallbackName);
};

}  // namespace engine::render
