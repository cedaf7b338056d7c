#pragma once
// The meshes of small props: a traffic cone (with a simpler one for its collider), the quad of
// a glow sprite, the blob a shadow is drawn on, the secret card and a lamp head.
#include <memory>

#include "engine/core/mesh.h"

namespace mesh_gen {

class PropMeshes {
 public:
  static constexpr float kConeHeight = 0.5f;
  static constexpr float kConeBase = 0.36f;  // side of the square foot

  // Standing on the ground at the origin: the foot and the body, "Textures/cone" (v down the cone).
  static std::shared_ptr<engine::core::Mesh> cone();
  // Few faces, for a convex collider.
  static std::shared_ptr<engine::core::Mesh> coneCollider();
  // 1 x 1, upright, facing -z as sprites do.
  static std::shared_ptr<engine::core::Mesh> glowQuad();
  // 1 x 1 on the ground, facing up.
  static std::shared_ptr<engine::core::Mesh> shadowBlob();
  // A 1 x 1 upright card, thin and printed on both faces.
  static std::shared_ptr<engine::core::Mesh> secretCard();
  // The round head of a street lamp, 0.3 m across, centred on the origin.
  static std::shared_ptr<engine::core::Mesh> lampHead();
};

}  // namespace mesh_gen
