#pragma once
// The shadows that the lamps' light casts past pillars, walls, lamp posts and parked cars onto
// the floors: each lamp is a small disc, so a shadow is soft at its edges. For the lightmap,
// whose texels are finer than the vertex cells.
#include <vector>

#include "tools/scene_gen/building.h"
#include "tools/scene_gen/light_bake.h"

namespace scene_gen {

class LampShadows {
 public:
  LampShadows(const Building& building, const std::vector<LightBake::PointLight>& lamps);

  // The share of lamp `lamp`'s disc that `point` sees.
  float visible(size_t lamp, const Vector3& point) const;

 private:
  struct Caster {
    Obstacle box;
    float cos = 1.0f, sin = 0.0f;  // of its yaw
  };
  // A caster as one lamp sees it in plan: what lies within `halfAngle` of `angle` and further
  // than `distance` may be behind it.
  struct View {
    size_t caster = 0;
    float angle = 0.0f, halfAngle = 0.0f, distance = 0.0f;
  };

  bool blocked(const Caster& c, const Vector3& from, const Vector3& to) const;

  std::vector<Vector3> lamps_;
  std::vector<Caster> casters_;
  std::vector<std::vector<View>> views_;  // by lamp
};

}  // namespace scene_gen
