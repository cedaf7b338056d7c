#pragma once
// Collects the faces of one material chunk of the building (quads split into cells, boxes,
// whole meshes placed by a matrix) into one mesh with uv in metres and room for baked colours.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/mesh.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace scene_gen {

using engine::core::Color;
using engine::core::Vector2;
using engine::core::Vector3;

class MeshSink {
 public:
  MeshSink();

  // A flat quad with its corners clockwise as seen from its front, split into cells of at most
  // `cell` metres on each side so that baked light can vary across it. uv are given per corner.
  void addQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], float cell = 0.0f);
  // An axis-aligned box; uv in metres divided by `tile`. Faces are skipped by mask bits
  // (1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z).
  void addBox(const Vector3& min, const Vector3& max, float tile, unsigned skipFaces = 0, float cell = 0.0f);
  // Another mesh (all of its sub-meshes), placed by `placement`.
  void addMesh(const engine::core::Mesh& mesh, const engine::core::Matrix4x4& placement);

  // How the faces added from now on are coloured: a base colour the baked light multiplies,
  // or a glowing one the bake leaves as it is; and optionally one uv for every vertex (a flat
  // colour taken from one texel).
  void setAlbedo(const Color& albedo) { albedo_ = albedo; }
  void setEmissive(bool emissive) { emissive_ = emissive; }
  void setFlatUv(bool flat, Vector2 uv = {0.5f, 0.5f}) { flatUv_ = flat; flatUvValue_ = uv; }

  // Sets every vertex colour from its world position and normal (times its albedo), except
  // for glowing faces, which keep their albedo.
  void bake(const std::function<Color(const Vector3& position, const Vector3& normal)>& light);
  bool empty() const { return mesh_->vertices.empty(); }
  const engine::core::Mesh& mesh() const { return *mesh_; }
  std::shared_ptr<engine::core::Mesh> release();

 private:
  uint32_t addVertex(const Vector3& p, const Vector3& n, const Vector2& uv);

  std::shared_ptr<engine::core::Mesh> mesh_;
  std::vector<Color> albedos_;
  std::vector<bool> emissives_;
  Color albedo_ = Color::white();
  bool emissive_ = false;
  bool flatUv_ = false;
  Vector2 flatUvValue_{0.5f, 0.5f};
};

}  // namespace scene_gen
