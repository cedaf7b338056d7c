#pragma once
// What a point of a car's surface takes from the car's pictures: the sub-mesh (material), the
// texture coordinates and the shade. A player car has a material per kind of surface; a
// parked or traffic car has one picture for all of it.
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

enum class Surface { Paint, Glass, Trim, Lamp, FrontFace, RearFace };
enum class LampKind { Head, Brake, Indicator, Reverse };

struct SurfacePoint {
  Vector3 position;
  float along = 0.0f;  // 0 at the front bumper, 1 at the rear one
  float side = 0.0f;   // down the side: 0 at the roof, 0.3 at the belt, 1 at the sill
  Vector2 local;       // across a lamp, a face or a window: 0..1, y downwards
  Color shade = Color::white();
};

class BodySkin {
 public:
  virtual ~BodySkin() = default;
  virtual int submeshCount() const = 0;
  virtual int submesh(Surface surface) const = 0;
  virtual MeshSoup::Corner corner(Surface surface, LampKind lamp, const SurfacePoint& point) const = 0;
  // Whether lamps, grille and plates are modelled; otherwise the faces' picture shows them.
  virtual bool modelsLamps() const = 0;
};

}  // namespace mesh_gen
