#pragma once
// The car park's lighting, baked into vertex colours: a dim night ambient, pools of light under
// the lamps (blocked by the upper slab where it lies between lamp and point), and darkening
// where floors meet walls, pillars and parked cars.
#include <vector>

#include "engine/core/color.h"
#include "tools/scene_gen/building.h"

namespace scene_gen {

class LightBake {
 public:
  explicit LightBake(const Building& building);

  engine::core::Color at(const Vector3& position, const Vector3& normal) const;

 private:
  struct PointLight {
    Vector3 position;
    engine::core::Color color;
    float reach = 5.0f;  // distance at which the light has halved
  };

  bool blockedBySlab(const Vector3& from, const Vector3& to) const;
  float lampLight(const Vector3& p, const Vector3& n, const PointLight& l) const;
  float occlusion(const Vector3& p, const Vector3& n) const;
  // Distance in plan from (x, z) to the nearest caster standing at height y.
  float nearestCaster(float x, float y, float z) const;

  const Building& building_;
  std::vector<PointLight> lights_;
  std::vector<Obstacle> casters_;
  float upper_ = 0.0f;
};

}  // namespace scene_gen
