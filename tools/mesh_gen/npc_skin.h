#pragma once
// The skin of a parked or traffic car: one picture ("npc_lo_col_*", "npc_hi_col_*") whose top
// half is the body side with its window band, bottom left the front and bottom right the rear;
// tyres and trim take its dark bumper band.
#include "tools/mesh_gen/body_skin.h"

namespace mesh_gen {

class NpcSkin final : public BodySkin {
 public:
  int submeshCount() const override { return 1; }
  int submesh(Surface) const override { return 0; }
  MeshSoup::Corner corner(Surface surface, LampKind lamp, const SurfacePoint& point) const override;
  bool modelsLamps() const override { return false; }

  // Where the picture's dark band and its light number plate lie, for wheels.
  static Vector2 darkUv();
  static Vector2 lightUv();
};

}  // namespace mesh_gen
