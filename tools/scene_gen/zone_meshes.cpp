/*
 * Builds textured quads in local space, either flat on the floor or upright across an axis. Each
 * public function fills its own sink and releases the mesh from it.
 */
#include "tools/scene_gen/zone_meshes.h"

#include "tools/scene_gen/mesh_sink.h"

namespace scene_gen {
namespace {

// Paired by index with the corners in q, so both quad builders must start at the texture's top
// left and keep the same order.
const Vector2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

std::shared_ptr<engine::core::Mesh> ground(engine::core::Vector2 size, float lift) {
  MeshSink s;
  float w = size.x * 0.5f, l = size.y * 0.5f;
  Vector3 q[4] = {{-w, lift, l}, {w, lift, l}, {w, lift, -l}, {-w, lift, -l}};
  s.addQuad(q, kUv);
  return s.release();
}

// An upright square across the local axis `across` (x or z).
void upright(MeshSink& s, Vector3 across, float halfWidth, float y0, float y1) {
  Vector3 a = across * -halfWidth, b = across * halfWidth;
  Vector3 q[4] = {{a.x, y1, a.z}, {b.x, y1, b.z}, {b.x, y0, b.z}, {a.x, y0, a.z}};
  s.addQuad(q, kUv);
}

}  // namespace

std::shared_ptr<engine::core::Mesh> ZoneMeshes::box(engine::core::Vector2 size) { return ground(size, 0.025f); }

// Lies 5 mm above the box, so the two do not share a plane where they overlap.
std::shared_ptr<engine::core::Mesh> ZoneMeshes::hintArrow(engine::core::Vector2 size) { return ground(size, 0.03f); }

std::shared_ptr<engine::core::Mesh> ZoneMeshes::gate(engine::core::Vector2 size) {
  MeshSink s;
  upright(s, Vector3::right(), size.x * 0.5f, 0.0f, size.y);
  return s.release();
}

// Centred on y = 0, unlike the gate: side 1 spans -0.5 to 0.5.
std::shared_ptr<engine::core::Mesh> ZoneMeshes::marker(float side) {
  MeshSink s;
  upright(s, Vector3::right(), side * 0.5f, -side * 0.5f, side * 0.5f);
  upright(s, Vector3::forward(), side * 0.5f, -side * 0.5f, side * 0.5f);
  return s.release();
}

}  // namespace scene_gen
