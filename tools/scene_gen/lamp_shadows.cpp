#include "tools/scene_gen/lamp_shadows.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace scene_gen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLampRadius = 0.3f;
constexpr float kReach = 30.0f;  // beyond this a lamp's light is too faint to cast a shadow worth baking
constexpr float kPoleRadius = 0.08f, kPostBase = 0.4f, kPostBaseHalf = 0.25f, kPoleTop = 4.9f;
// Where the light leaves a lamp: its middle and four points on its rim.
constexpr float kSamples[5][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};

float wrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

}  // namespace

LampShadows::LampShadows(const Building& building, const std::vector<LightBake::PointLight>& lamps) {
  for (const LightBake::PointLight& l : lamps) lamps_.push_back(l.position);
  for (const Obstacle& o : building.obstacles()) {
    // Kerbs are too low to throw a shadow of their own; their foot darkens by contact alone.
    if (o.label.find("kerb") != std::string::npos) continue;
    if (o.label == "lamp post") {
      // The pole is far thinner than the space a car keeps from it, on a wider base.
      casters_.push_back({{o.label, o.center, {kPostBaseHalf, kPostBaseHalf}, 0.0f, o.y0, o.y0 + kPostBase}});
      casters_.push_back({{o.label, o.center, {kPoleRadius, kPoleRadius}, 0.0f, o.y0, o.y0 + kPoleTop}});
      continue;
    }
    float r = -o.yaw * kPi / 180.0f;  // as the vertex bake turns it
    casters_.push_back({o, std::cos(r), std::sin(r)});
  }
  views_.resize(lamps_.size());
  for (size_t l = 0; l < lamps_.size(); ++l) {
    Vector2 at{lamps_[l].x, lamps_[l].z};
    for (size_t i = 0; i < casters_.size(); ++i) {
      const Caster& c = casters_[i];
      if (c.box.y0 > lamps_[l].y) continue;
      // The caster's corners as the lamp sees them in plan: the nearest and the widest.
      float cx[4] = {-c.box.half.x, c.box.half.x, c.box.half.x, -c.box.half.x};
      float cz[4] = {-c.box.half.y, -c.box.half.y, c.box.half.y, c.box.half.y};
      Vector2 d = c.box.center - at;
      float centre = std::atan2(d.y, d.x), halfAngle = 0.0f;
      for (int k = 0; k < 4; ++k) {
        Vector2 corner = c.box.center + Vector2{cx[k] * c.cos - cz[k] * c.sin, cx[k] * c.sin + cz[k] * c.cos} - at;
        halfAngle = std::max(halfAngle, std::fabs(wrapAngle(std::atan2(corner.y, corner.x) - centre)));
      }
      float lx = d.x * c.cos + d.y * c.sin, lz = -d.x * c.sin + d.y * c.cos;
      float ex = std::max(std::fabs(lx) - c.box.half.x, 0.0f), ez = std::max(std::fabs(lz) - c.box.half.y, 0.0f);
      float distance = std::sqrt(ex * ex + ez * ez);
      // A caster around the lamp is the lamp's own post or the wall it hangs from.
      if (distance <= kLampRadius || distance > kReach) continue;
      halfAngle = std::min(kPi, halfAngle + std::asin(std::min(1.0f, kLampRadius / distance)));
      views_[l].push_back({i, centre, halfAngle, distance});
    }
  }
}

// The segment against the caster's box, in the box's own frame (slabs).
bool LampShadows::blocked(const Caster& c, const Vector3& from, const Vector3& to) const {
  auto local = [&](const Vector3& p) {
    float dx = p.x - c.box.center.x, dz = p.z - c.box.center.y;
    return Vector3{dx * c.cos + dz * c.sin, p.y, -dx * c.sin + dz * c.cos};
  };
  Vector3 a = local(from), b = local(to), d = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  const float lo[3] = {-c.box.half.x, c.box.y0, -c.box.half.y}, hi[3] = {c.box.half.x, c.box.y1, c.box.half.y};
  const float pa[3] = {a.x, a.y, a.z}, pd[3] = {d.x, d.y, d.z};
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(pd[k]) < 1e-6f) {
      if (pa[k] < lo[k] || pa[k] > hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - pa[k]) / pd[k], tb = (hi[k] - pa[k]) / pd[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

float LampShadows::visible(size_t lamp, const Vector3& p) const {
  const Vector3& l = lamps_[lamp];
  float dx = p.x - l.x, dz = p.z - l.z;
  float distance = std::sqrt(dx * dx + dz * dz);
  float angle = std::atan2(dz, dx);
  Vector3 from = p + Vector3{0.0f, 0.03f, 0.0f};
  unsigned hidden = 0;  // a bit a sample of the lamp's disc
  for (const View& v : views_[lamp]) {
    if (distance < v.distance || std::fabs(wrapAngle(angle - v.angle)) > v.halfAngle) continue;
    for (unsigned k = 0; k < 5; ++k) {
      if (hidden & (1u << k)) continue;
      Vector3 to = l + Vector3{kSamples[k][0] * kLampRadius, 0.0f, kSamples[k][1] * kLampRadius};
      if (blocked(casters_[v.caster], from, to)) hidden |= 1u << k;
    }
    if (hidden == 31u) return 0.0f;
  }
  int seen = 5 - std::popcount(hidden);
  return static_cast<float>(seen) / 5.0f;
}

}  // namespace scene_gen
