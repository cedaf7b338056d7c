#pragma once
// Meshes made in code: boxes, planes, quads, cylinders, spheres, extrusions of a 2D profile, and
// combinations of meshes. Every mesh has unit normals, texture coordinates (uv) and lightmap
// coordinates (uv2, laid out without overlaps inside 0..1). Triangles are clockwise when seen
// from their front, as every mesh of the game is.
#include <memory>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/mesh.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine::render {

class MeshBuilder {
 public:
  // Centred on the origin.
  static std::shared_ptr<core::Mesh> box(const core::Vector3& size = core::Vector3::one());
  // On the ground (x, z), facing up, centred; uv spans the whole plane once.
  static std::shared_ptr<core::Mesh> plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
  // Upright (x, y), facing -z (towards a camera looking along +z): sprites and flares.
  static std::shared_ptr<core::Mesh> quad(float width = 1.0f, float height = 1.0f);
  // Along y, centred, with flat caps when asked.
  static std::shared_ptr<core::Mesh> cylinder(float radius, float height, int segments = 24, bool caps = true);
  static std::shared_ptr<core::Mesh> sphere(float radius, int segments = 24, int rings = 16);

  // A profile (x right, y up, counter-clockwise as seen looking along the extrusion) swept
  // straight along +z from 0 to `length`; a closed profile gets caps at both ends. Each profile
  // edge is a flat strip; uv runs in metres (u around the profile, v along the length).
  static std::shared_ptr<core::Mesh> extrude(const std::vector<core::Vector2>& profile, float length,
                                             bool closed = true);
  // The same profile swept along a path of points; the profile's y follows `up` as far as the
  // path's slope allows. Open ends are left open.
  static std::shared_ptr<core::Mesh> extrudeAlongPath(const std::vector<core::Vector2>& profile,
                                                      const std::vector<core::Vector3>& path, bool closed = true,
                                                      const core::Vector3& up = core::Vector3::up());

  struct Part {
    std::shared_ptr<const core::Mesh> mesh;
    core::Matrix4x4 transform;
  };
  // One mesh out of several placed ones. With mergeSubmeshes, sub-mesh i of every part goes to
  // sub-mesh i of the result (one material each); otherwise every part's sub-meshes are kept
  // as sub-meshes of their own, in order.
  static std::shared_ptr<core::Mesh> combine(const std::vector<Part>& parts, bool mergeSubmeshes = true);

  // Smooth normals from the triangles, weighted by their area.
  static void recalculateNormals(core::Mesh& mesh);
};

}  // namespace engine::render
