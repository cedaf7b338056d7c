/*
 * Computes the light at a point from its position and normal. The constructor turns the building's
 * lamps into point lights and keeps the obstacles that darken floors by contact; the queries after
 * that only read this state. unclamped adds the lamps' shares to an ambient term and scales the
 * sum by occlusion, and at caps that result at 1. The building is held by reference, so it must
 * outlive the bake.
 */
#include "tools/scene_gen/light_bake.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scene_gen {
namespace {

constexpr engine::core::Color kPostLight{1.0f, 0.9f, 0.74f, 1.0f};
constexpr engine::core::Color kCeilingLight{0.86f, 0.95f, 1.0f, 1.0f};
constexpr engine::core::Color kNightAmbient{0.56f, 0.62f, 0.78f, 1.0f};
constexpr engine::core::Color kIndoorAmbient{0.62f, 0.64f, 0.66f, 1.0f};
constexpr float kPostHeight = 4.9f;

// Turns the point into the box's own frame by the yaw and measures to the nearest edge; a point
// inside the box gives 0.
float planDistance(const Obstacle& o, float x, float z) {
  float r = -o.yaw * 3.14159265f / 180.0f;
  float dx = x - o.center.x, dz = z - o.center.y;
  float lx = dx * std::cos(r) + dz * std::sin(r);
  float lz = -dx * std::sin(r) + dz * std::cos(r);
  float ex = std::max(std::fabs(lx) - o.half.x, 0.0f), ez = std::max(std::fabs(lz) - o.half.y, 0.0f);
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

LightBake::LightBake(const Building& b) : building_(b) {
  float top = -std::numeric_limits<float>::max();
  for (const auto& [name, y] : b.levels()) top = std::max(top, y);
  upper_ = top;
  for (const Lamp& l : b.lamps()) {
    float y = b.level(l.level);
    if (l.kind == "post") {
      lights_.push_back({{l.at.x, y + kPostHeight, l.at.y}, kPostLight, 7.0f});
    } else {
      lights_.push_back({{l.at.x, y + b.clearHeight() - 0.2f, l.at.y}, kCeilingLight, 4.6f});
    }
  }
  for (const Obstacle& o : b.obstacles()) {
    if (o.label.rfind("kerb", 0) == 0 || o.label.rfind("ramp kerb", 0) == 0) continue;
    casters_.push_back(o);
  }
}

// The upper slab lies between the two levels' ceiling and floor; a ray that crosses it outside
// the ramp's opening is blocked.
bool LightBake::blockedBySlab(const Vector3& a, const Vector3& b) const {
  float slabMid = upper_ - building_.slab() * 0.5f;
  // A product of 0 or more means that both ends lie on one side of the slab's middle or that one
  // lies in it. Leaving here also keeps the division below from a zero height difference.
  if ((a.y - slabMid) * (b.y - slabMid) >= 0.0f) return false;
  float t = (slabMid - a.y) / (b.y - a.y);
  float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
  for (const auto& [level, y] : building_.levels()) {
    if (std::fabs(y - upper_) > 0.01f) continue;
    for (const Area& s : building_.slabsOf(level)) {
      if (s.contains(x, z)) return true;
    }
  }
  return false;
}

float LightBake::lampLight(const Vector3& p, const Vector3& n, const PointLight& l) const {
  Vector3 d = l.position - p;
  float dist = d.magnitude();
  if (dist < 1e-3f || dist > l.reach * 4.0f) return 0.0f;
  float lambert = std::max(Vector3::dot(n, d / dist), 0.0f);
  if (lambert <= 0.0f || blockedBySlab(p + n * 0.02f, l.position)) return 0.0f;
  float q = dist / l.reach;
  // Fades out before the cut-off, so that no edge of a lamp's reach shows on a floor.
  float fade = std::clamp(4.0f - q, 0.0f, 1.0f);
  // At the lamp's reach q is 1 and the falloff halves the light; at 3.5 reaches the fade is 0.5,
  // and at 4 nothing is left.
  return lambert * fade / (1.0f + q * q);
}

float LightBake::nearestCaster(float x, float y, float z) const {
  // With no caster at this height the result stays 100, so far off that occlusion darkens nothing.
  float best = 100.0f;
  for (const Obstacle& o : casters_) {
    if (y < o.y0 - 0.3f || y > o.y1 + 0.3f) continue;
    best = std::min(best, planDistance(o, x, z));
  }
  return best;
}

float LightBake::occlusion(const Vector3& p, const Vector3& n) const {
  if (n.y > 0.5f) {
    float d = nearestCaster(p.x, p.y + 0.05f, p.z);
    // A floor touching a caster keeps 0.55 of its light, and 0.45 m away about 0.83.
    return 1.0f - 0.45f * std::exp(-d / 0.45f);
  }
  if (n.y < -0.5f) return 1.0f;
  float ground = -std::numeric_limits<float>::max();
  for (const auto& [level, y] : building_.levels()) {
    if (y <= p.y + 0.01f) ground = std::max(ground, y);
  }
  if (building_.onRamp(p.x, p.z)) ground = std::max(ground, building_.rampHeight(p.x));
  float h = std::max(p.y - ground, 0.0f);
  // The same curve by height: a wall keeps 0.65 of its light at its foot and about 0.87 at 0.35 m.
  return 1.0f - 0.35f * std::exp(-h / 0.35f);
}

engine::core::Color LightBake::unclamped(const Vector3& p, const Vector3& n, const Visibility& visibility) const {
  // A point on the ramp counts as open only where no slab lies straight above it.
  bool open = p.y > upper_ - 0.05f || (building_.onRamp(p.x, p.z) && !blockedBySlab(p, p + Vector3{0, 20, 0}));
  engine::core::Color ambient = open ? kNightAmbient : kIndoorAmbient;
  float sky = open ? 0.10f * std::max(n.y, 0.0f) : 0.0f;
  float base = open ? 0.36f : 0.40f;
  float r = ambient.r * (base + sky), g = ambient.g * (base + sky), b = ambient.b * (base + sky);
  for (size_t i = 0; i < lights_.size(); ++i) {
    const PointLight& l = lights_[i];
    float v = lampLight(p, n, l) * 0.85f;
    // The visibility test may be costly, so it is asked only for lamps that add light here.
    if (v > 0.0f && visibility) v *= visibility(i, p);
    r += l.color.r * v;
    g += l.color.g * v;
    b += l.color.b * v;
  }
  float ao = occlusion(p, n);
  return {std::max(r * ao, 0.0f), std::max(g * ao, 0.0f), std::max(b * ao, 0.0f), 1.0f};
}

engine::core::Color LightBake::at(const Vector3& p, const Vector3& n) const {
  engine::core::Color c = unclamped(p, n);
  return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f};
}

}  // namespace scene_gen
