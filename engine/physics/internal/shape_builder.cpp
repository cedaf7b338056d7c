/*
 * Makes a Bullet shape from collider geometry, with the scale worked into its sizes and vertices,
 * so a new scale needs a new shape. build picks the maker by kind and passes it the scale without
 * signs. The volume returned with the shape is the weight a body uses to average its centre of
 * mass. Unusable mesh geometry gives a null shape, which the caller has to check.
 */
#include "engine/physics/internal/shape_builder.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/convert.h"

namespace engine::physics::internal {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDefaultMargin = 0.04f;
// GJK works poorly with hulls of many points; bigger ones are reduced first.
constexpr int kMaxHullPoints = 64;
constexpr float kHullMargin = 0.01f;

btVector3 absScale(const core::Vector3& s) { return btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

float maxAxis(const btVector3& s) { return std::max({s.x(), s.y(), s.z()}); }

}  // namespace

BuiltShape ShapeBuilder::build(const ColliderShape& geometry, const core::Vector3& scale, bool convex) {
  btVector3 s = absScale(scale);
  BuiltShape out;
  switch (geometry.kind) {
    case ColliderShape::Kind::Box: out = box(geometry, s); break;
    case ColliderShape::Kind::Sphere: out = sphere(geometry, s); break;
    case ColliderShape::Kind::Capsule: out = capsule(geometry, s); break;
    case ColliderShape::Kind::ConvexMesh: out = hull(geometry, s); break;
    case ColliderShape::Kind::TriangleMesh: out = convex ? hull(geometry, s) : triangleMesh(geometry, s); break;
  }
  // The centre takes the signed scale: a centre at x = 1 under scale -2 goes to -2, while sizes
  // use 2.
  out.offset = toBt(geometry.center) * btVector3(scale.x, scale.y, scale.z);
  return out;
}

BuiltShape ShapeBuilder::box(const ColliderShape& g, const btVector3& s) {
  btVector3 half = absScale(g.size) * s * 0.5f;
  // The floor keeps a flat box from having a zero side. The margin follows from the thinnest half
  // size: 0.5 gives the default 0.04, 0.02 gives 0.005.
  half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
  auto shape = std::make_unique<btBoxShape>(half);
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  shape->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x(), half.y(), half.z()})));
  BuiltShape out;
  out.volume = 8.0f * half.x() * half.y() * half.z();
  out.shape = std::move(shape);
  return out;
}

BuiltShape ShapeBuilder::sphere(const ColliderShape& g, const btVector3& s) {
  // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3) becomes
  // 1.5.
  float r = std::max(std::fabs(g.radius) * maxAxis(s), 1e-4f);
  BuiltShape out;
  out.shape = std::make_unique<btSphereShape>(r);
  out.volume = 4.0f / 3.0f * kPi * r * r * r;
  return out;
}

BuiltShape ShapeBuilder::capsule(const ColliderShape& g, const btVector3& s) {
  int axis = std::clamp(g.direction, 0, 2);
  float along = s[axis];
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = std::max(std::fabs(g.radius) * across, 1e-4f);
  // The height includes both caps, but Bullet wants the cylinder part alone: height 2 with radius
  // 0.5 leaves 1. A height under two radii leaves 0, which is a sphere.
  float cylinder = std::max(std::fabs(g.height) * along - 2.0f * r, 0.0f);
  BuiltShape out;
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (axis == 2) {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  } else {
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  }
  out.volume = kPi * r * r * (cylinder + 4.0f / 3.0f * r);
  return out;
}

BuiltShape ShapeBuilder::hull(const ColliderShape& g, const btVector3& s) {
  BuiltShape out;
  // Fewer than four points cannot enclose a volume.
  if (!g.mesh || g.mesh->vertices.size() < 4) return out;
  btConvexHullShape raw;
  // Passing false puts off the bounds, which are then computed once for all points.
  for (const core::Vector3& v : g.mesh->vertices) raw.addPoint(toBt(v) * s, false);
  raw.recalcLocalAabb();
  auto shape = std::make_unique<btConvexHullShape>();
  if (raw.getNumPoints() > kMaxHullPoints) {
    btShapeHull reduced(&raw);
    reduced.buildHull(raw.getMargin());
    for (int i = 0; i < reduced.numVertices(); ++i) shape->addPoint(reduced.getVertexPointer()[i], false);
  } else {
    for (int i = 0; i < raw.getNumPoints(); ++i) shape->addPoint(raw.getUnscaledPoints()[i], false);
  }
  // Bullet adds a hull's margin around it; a thin one keeps the hull close to the mesh.
  shape->setMargin(kHullMargin);
  shape->recalcLocalAabb();
  // The volume is that of the bounding box, margin included, not of the hull itself.
  btVector3 lo, hi;
  shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 extent = hi - lo;
  out.volume = extent.x() * extent.y() * extent.z();
  out.shape = std::move(shape);
  return out;
}

BuiltShape ShapeBuilder::triangleMesh(const ColliderShape& g, const btVector3& s) {
  BuiltShape out;
  if (!g.mesh || g.mesh->triangleCount() == 0) return out;
  auto mesh = std::make_unique<btTriangleMesh>();
  const auto& v = g.mesh->vertices;
  for (const auto& sub : g.mesh->submeshes) {
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      // One bad index drops its whole triangle; the rest of the mesh is still used.
      if (sub[i] >= v.size() || sub[i + 1] >= v.size() || sub[i + 2] >= v.size()) continue;
      mesh->addTriangle(toBt(v[sub[i]]) * s, toBt(v[sub[i + 1]]) * s, toBt(v[sub[i + 2]]) * s, false);
    }
  }
  if (mesh->getNumTriangles() == 0) return out;
  // The shape keeps a plain pointer to the mesh data, so both travel together in BuiltShape and
  // the data must stay alive while the shape is in use.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.triangles = std::move(mesh);
  return out;
}

}  // namespace engine::physics::internal
