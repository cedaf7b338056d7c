#pragma once
// Triangles with their own corners, collected while a model is made and turned into a mesh at
// the end: normals smoothed across edges flatter than a crease angle and sharp across steeper
// ones, vertices shared wherever every attribute agrees, slivers dropped.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/mesh.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace mesh_gen {

using engine::core::Color;
using engine::core::Vector2;
using engine::core::Vector3;

class MeshSoup {
 public:
  struct Corner {
    Vector3 position;
    Vector2 uv;
    Color color = Color::white();
  };

  explicit MeshSoup(int submeshCount) : submeshCount_(submeshCount) {}

  // Clockwise as seen from the front, as every mesh of the game is.
  void triangle(int submesh, const Corner& a, const Corner& b, const Corner& c);
  // Corners bottom-left, top-left, top-right, bottom-right as seen from the front.
  void quad(int submesh, const Corner& bl, const Corner& tl, const Corner& tr, const Corner& br);
  // Another soup's triangles, moved by `transform` (which must keep handedness).
  void append(const MeshSoup& other, const engine::core::Matrix4x4& transform);

  int submeshCount() const { return submeshCount_; }
  size_t triangleCount() const { return triangles_.size(); }

  // Normals are smoothed between triangles that meet at a corner and lie within
  // `creaseDegrees` of each other.
  std::shared_ptr<engine::core::Mesh> build(float creaseDegrees) const;

 private:
  struct Triangle {
    int submesh;
    Corner c[3];
  };
  int submeshCount_;
  std::vector<Triangle> triangles_;
};

}  // namespace mesh_gen
