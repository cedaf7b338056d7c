#pragma once
// The night around a car park: a ring of sky far beyond its walls, closed below by dark ground,
// that the openings in the walls and the open roof look out on. The ring carries the night sky
// strip (stars above, the city's glow at the horizon, the ground's colour below), which wraps
// around it; the horizon stands at about the height of the upper storeys' eyes.
#include <memory>

#include "engine/core/mesh.h"

namespace scene_gen {

class SkyBackdrop {
 public:
  static constexpr float kRadius = 300.0f;  // well inside the cameras' far plane (450 m)
  static constexpr float kBottom = -85.0f;
  static constexpr float kTop = 160.0f;
  static constexpr int kSegments = 32;
  static constexpr int kTurns = 3;  // the strip goes round the ring this many times

  // Centred on the origin, facing inwards; white, unlit.
  static std::shared_ptr<engine::core::Mesh> mesh();
};

}  // namespace scene_gen
