#include "tools/mesh_gen/prop_meshes.h"

#include <vector>

#include "engine/core/quaternion.h"
#include "engine/render/mesh_builder.h"
#include "tools/mesh_gen/mesh_soup.h"
#include "tools/mesh_gen/soup_shapes.h"

namespace mesh_gen {
namespace {

using LP = SoupShapes::LathePoint;

constexpr float kFoot = 0.035f;
constexpr float kCrease = 40.0f;

// Lathes turn about x; a cone stands on y. Turning a third about (1, 1, 1) takes x to y.
engine::core::Matrix4x4 upright() {
  return engine::core::Matrix4x4::rotate(engine::core::Quaternion::angleAxis(120.0f, {1.0f, 1.0f, 1.0f}));
}

// The picture's rows, from its top: the tip at 0, the foot's dark band below 0.88.
Vector2 picture(float u, float v) { return {u, 1.0f - v}; }

}  // namespace

std::shared_ptr<engine::core::Mesh> PropMeshes::cone() {
  MeshSoup soup(1);
  float half = kConeBase * 0.5f;
  Vector2 dark = picture(0.5f, 0.95f);
  SoupShapes::box(soup, 0, {-half, 0.0f, -half}, {half, kFoot, half},
                  [&](const Vector3& at, Vector2) { return MeshSoup::Corner{at, dark}; });
  // v runs down the cone: its rows from the tip (0.02) to the foot (0.86) of the picture.
  std::vector<LP> body{{half * 0.86f, kFoot, 1.0f - 0.86f},
                       {half * 0.8f, kFoot + 0.02f, 1.0f - 0.83f},
                       {0.035f, kConeHeight - 0.008f, 1.0f - 0.03f},
                       {0.0f, kConeHeight, 1.0f - 0.01f}};
  MeshSoup lathe(1);
  SoupShapes::lathe(lathe, 0, body, 20, 1.0f, 0.0f, SoupShapes::UvOrder::AroundProfile);
  soup.append(lathe, upright());
  return soup.build(kCrease);
}

std::shared_ptr<engine::core::Mesh> PropMeshes::coneCollider() {
  MeshSoup soup(1);
  float half = kConeBase * 0.5f;
  std::vector<LP> body{{half, 0.0f}, {half, kFoot}, {0.04f, kConeHeight}, {0.0f, kConeHeight}};
  MeshSoup lathe(1);
  SoupShapes::lathe(lathe, 0, body, 8, 0.0f);
  soup.append(lathe, upright());
  return soup.build(kCrease);
}

std::shared_ptr<engine::core::Mesh> PropMeshes::glowQuad() { return engine::render::MeshBuilder::quad(1.0f, 1.0f); }

std::shared_ptr<engine::core::Mesh> PropMeshes::shadowBlob() { return engine::render::MeshBuilder::plane(1.0f, 1.0f); }

std::shared_ptr<engine::core::Mesh> PropMeshes::lampHead() { return engine::render::MeshBuilder::sphere(0.15f, 12, 8); }

std::shared_ptr<engine::core::Mesh> PropMeshes::secretCard() {
  return engine::render::MeshBuilder::box({1.0f, 1.0f, 0.04f});
}

}  // namespace mesh_gen
