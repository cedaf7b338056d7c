#pragma once
// A wheel centred on its hub, turning about x: a tyre with rounded shoulders and a spoked rim
// on its outer (+x) face. A player car's wheel has the tyre (sub-mesh 0, "Textures/tyre") and
// the rim (sub-mesh 1, shaded by vertex colour); a parked or traffic car's wheel lies in its
// one picture. The far version of a parked or traffic car's wheel is a plain tyre round a flat
// dished rim, with fewer segments round.
#include "tools/mesh_gen/mesh_soup.h"

namespace mesh_gen {

class WheelMesher {
 public:
  enum Submesh { kTyre, kRim, kSubmeshCount };

  WheelMesher(float radius, float width, float rimShare, int spokes, bool npc);

  MeshSoup build() const;
  // Only for a parked or traffic car's wheel.
  MeshSoup buildFar() const;

 private:
  void tyre(MeshSoup& soup) const;
  void rim(MeshSoup& soup) const;
  void spoke(MeshSoup& soup, float angle) const;
  Vector2 rimUv() const;

  float radius_, width_, rimRadius_;
  int spokes_;
  bool npc_;
};

}  // namespace mesh_gen
