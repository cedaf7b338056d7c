#pragma once
// The car park's lighting, baked into vertex colours: a dim night ambient, pools of light under
// the lamps (blocked by the upper slab where it lies between lamp and point), and darkening
// where floors meet walls, pillars and parked cars.
#include <functional>
#include <vector>

#include "engine/core/color.h"
#include "tools/scene_gen/building.h"

namespace scene_gen {

class LightBake {
 public:
  struct PointLight {
    Vector3 position;
    engine::core::Color color;
    float reach = 5.0f;  // distance at which the light has halved
  };

  // What lets the light of lamp `lamp` (of `lamps`) reach a point: 1 in full view, 0 in
  // full shadow.
  using Visibility = std::function<float(size_t lamp, const Vector3& point)>;

  explicit LightBake(const Building& building);

  // The light as a vertex colour holds it: up to 1.
  engine::core::Color at(const Vector3& position, const Vector3& normal) const;
  // The light without that limit, the lamps seen through `visibility` when there is one.
  engine::core::Color unclamped(const Vector3& position, const Vector3& normal, const Visibility& visibility = {}) const;
  const std::vector<PointLight>& lamps() const { return lights_; }
  // Whether the upper deck's slab lies between two points.
  bool slabBetween(const Vector3& a, const Vector3& b) const { return blockedBySlab(a, b); }

 private:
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
