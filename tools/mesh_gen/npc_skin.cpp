/*
 * Carries a point's position and shade over unchanged and lets the surface kind choose only the
 * texture coordinates, each kind having its own part of the one picture; trim and lamps share a
 * single dark spot.
 */
#include "tools/mesh_gen/npc_skin.h"

#include <algorithm>

namespace mesh_gen {
namespace {

Vector2 picture(float u, float v) { return {u, 1.0f - v}; }

// The side's rows: the roof above the window band (0.04..0.18), the body down to the sill.
float sideRow(float side) {
  if (side <= 0.3f) return 0.02f;
  // Side 0.3 gives row 0.2, 0.65 gives 0.33, and 1 or more stays at 0.46, still in the upper half.
  return 0.2f + (std::min(side, 1.0f) - 0.3f) / 0.7f * 0.26f;
}

}  // namespace

Vector2 NpcSkin::darkUv() { return picture(0.25f, 0.97f); }
Vector2 NpcSkin::lightUv() { return picture(0.25f, 0.825f); }

MeshSoup::Corner NpcSkin::corner(Surface surface, LampKind, const SurfacePoint& p) const {
  MeshSoup::Corner c{p.position, {}, p.shade};
  switch (surface) {
    case Surface::Glass:
      // A local y of 0 gives row 0.055 and 1 gives 0.165, both inside the window band.
      c.uv = picture(0.18f + 0.64f * p.local.x, 0.165f - 0.11f * (1.0f - p.local.y));
      break;
    case Surface::FrontFace:
      c.uv = picture(0.01f + 0.48f * p.local.x, 0.505f + 0.49f * p.local.y);
      break;
    case Surface::RearFace:
      c.uv = picture(0.51f + 0.48f * p.local.x, 0.505f + 0.49f * p.local.y);
      break;
    case Surface::Paint:
      c.uv = picture(0.02f + 0.96f * p.along, sideRow(p.side));
      break;
    case Surface::Trim:
    case Surface::Lamp:
      c.uv = darkUv();
      break;
  }
  return c;
}

}  // namespace mesh_gen
