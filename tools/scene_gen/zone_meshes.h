#pragma once
// The small meshes every track shares: the parking box on the ground, the drive-through gate's
// curtain, the floating chevron over the current zone and the hint arrow on the floor. Their
// colours come from the zones' tints, so they are white.
#include <memory>

#include "engine/core/mesh.h"
#include "engine/core/vector2.h"

namespace scene_gen {

class ZoneMeshes {
 public:
  // width x length, lying 2.5 cm above the ground, the texture's top towards +z.
  static std::shared_ptr<engine::core::Mesh> box(engine::core::Vector2 size);
  // width x height, upright across +z, standing on the ground.
  static std::shared_ptr<engine::core::Mesh> gate(engine::core::Vector2 size);
  // Two upright squares crossed, centred on the origin.
  static std::shared_ptr<engine::core::Mesh> marker(float side);
  static std::shared_ptr<engine::core::Mesh> hintArrow(engine::core::Vector2 size);
};

}  // namespace scene_gen
