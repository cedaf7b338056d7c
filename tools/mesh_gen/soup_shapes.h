#pragma once
// Simple solids added to a mesh soup: boxes (facing out, or in for a room seen from inside),
// quads on a plane, and lathes of a profile turned about the x axis (wheels, cones).
#include <functional>
#include <vector>

#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

class SoupShapes {
 public:
  // Makes a corner at a position; `local` runs 0..1 across the face, y down.
  using CornerAt = std::function<MeshSoup::Corner(const Vector3& position, Vector2 local)>;

  static void box(MeshSoup& soup, int submesh, const Vector3& min, const Vector3& max, const CornerAt& at,
                  bool inward = false);
  // A rectangle in the plane z = `z` facing +z (or -z when `backward`), centred on (x, y).
  static void faceQuad(MeshSoup& soup, int submesh, float x, float y, float z, float width, float height,
                       bool backward, const CornerAt& at);

  // A profile point: radius from the x axis, x, and the texture's u there.
  struct LathePoint {
    float radius = 0.0f;
    float x = 0.0f;
    float u = 0.0f;
    Color color = Color::white();
  };
  enum class UvOrder { ProfileAround, AroundProfile };
  // The profile turned once about the x axis in `segments` steps; v runs from vStart through
  // vTurns more around it (u with AroundProfile, v then taking the profile's u).
  // Surfaces face the side to the right of the profile's direction in (x, radius): a profile
  // running towards +x faces away from the axis, one running outwards faces -x.
  static void lathe(MeshSoup& soup, int submesh, const std::vector<LathePoint>& profile, int segments, float vTurns,
                    float vStart = 0.0f, UvOrder order = UvOrder::ProfileAround);
};

}  // namespace mesh_gen
