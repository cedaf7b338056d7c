#pragma once
// The skin of a player car: paint ("Textures/car_paint_<name>", u from the front to the rear,
// v from the roof to the sill), tinted glass, trim shaded by vertex colour, and lamps from the
// "car_lights" atlas.
#include "tools/mesh_gen/body_skin.h"

namespace mesh_gen {

class PlayerSkin final : public BodySkin {
 public:
  enum Submesh { kPaint, kGlass, kTrim, kLamps, kSubmeshCount };

  int submeshCount() const override { return kSubmeshCount; }
  int submesh(Surface surface) const override;
  MeshSoup::Corner corner(Surface surface, LampKind lamp, const SurfacePoint& point) const override;
  bool modelsLamps() const override { return true; }

  // Texture coordinates inside a lamp's quadrant of the atlas; `local` runs 0..1 across it, y down.
  static Vector2 lampUv(LampKind lamp, Vector2 local);
};

}  // namespace mesh_gen
