#include "tools/mesh_gen/player_skin.h"

namespace mesh_gen {
namespace {

// Pictures are addressed from their top-left corner, textures from their bottom-left one.
Vector2 picture(float u, float v) { return {u, 1.0f - v}; }

}  // namespace

int PlayerSkin::submesh(Surface surface) const {
  switch (surface) {
    case Surface::Glass:
      return kGlass;
    case Surface::Trim:
      return kTrim;
    case Surface::Lamp:
      return kLamps;
    default:
      return kPaint;
  }
}

Vector2 PlayerSkin::lampUv(LampKind lamp, Vector2 local) {
  // Quadrants: head light top left, brake top right, indicator bottom left, reverse bottom right;
  // the lens fills each quadrant but for a thin dark frame.
  float u0 = (lamp == LampKind::Brake || lamp == LampKind::Reverse) ? 0.5f : 0.0f;
  float v0 = (lamp == LampKind::Indicator || lamp == LampKind::Reverse) ? 0.5f : 0.0f;
  const float inset = 0.04f, span = 0.5f - 2.0f * inset;
  return picture(u0 + inset + local.x * span, v0 + inset + local.y * span);
}

MeshSoup::Corner PlayerSkin::corner(Surface surface, LampKind lamp, const SurfacePoint& p) const {
  MeshSoup::Corner c{p.position, {}, p.shade};
  switch (surface) {
    case Surface::Glass:
      // The picture's slanted reflections run across the windows.
      c.uv = {p.position.z * 0.5f + p.position.x * 0.5f, p.position.y * 0.7f};
      c.color = Color::white();
      break;
    case Surface::Trim:
      c.uv = {0.5f, 0.5f};
      break;
    case Surface::Lamp:
      c.uv = lampUv(lamp, p.local);
      break;
    case Surface::FrontFace:
      c.uv = picture(0.01f, p.side);
      break;
    case Surface::RearFace:
      c.uv = picture(0.99f, p.side);
      break;
    case Surface::Paint:
      c.uv = picture(p.along, p.side);
      break;
  }
  return c;
}

}  // namespace mesh_gen
