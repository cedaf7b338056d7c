/*
 * Builds meshes from parameters, profiles, paths and combined parts, and checks their geometry
 * rather than stored results. Most shapes run through one shared check of array sizes, unit
 * normals, lightmap coordinates, index ranges and winding. Individual tests then add the facts
 * that only hold for one builder, such as facing, positions along a path or index offsets after
 * combining. The expected counts are written as sums that show how each shape is put together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/quaternion.h"
#include "engine/render/mesh_builder.h"

namespace {

using engine::core::Matrix4x4;
using engine::core::Mesh;
using engine::core::Quaternion;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::render::MeshBuilder;

// One row of the shape table. The mesh is built by a function so that it is made inside the loop,
// and size is the full extent of its bounds, not half of it.
struct Shape {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  size_t vertices;
  size_t triangles;
  Vector3 size;
};

void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Every triangle is clockwise seen from the side its vertex normals point to.
void expectWindingFollowsNormals(const Mesh& m, const std::string& name) {
  for (const auto& sub : m.submeshes) {
    // Comparing t + 2 with the size, instead of subtracting 2 from it, avoids unsigned wrap-around
    // when a sub-mesh is empty.
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const Vector3 &a = m.vertices[sub[t]], &b = m.vertices[sub[t + 1]], &c = m.vertices[sub[t + 2]];
      // For a = (0,0,0), b = (0,1,0), c = (1,1,0) the cross product is (0,0,-1), which agrees with
      // normals pointing to -z. Swapping b and c would flip the sign. A triangle without area
      // gives 0 and fails too, as the comparison is strict.
      Vector3 face = Vector3::cross(b - a, c - a);
      Vector3 n = m.normals[sub[t]] + m.normals[sub[t + 1]] + m.normals[sub[t + 2]];
      ASSERT_GT(Vector3::dot(face, n), 0.0f) << name << " triangle " << t / 3;
    }
  }
}

// The order matters: array sizes and index ranges are asserted before the winding check, which
// uses the indices to read vertices and normals. A failed ASSERT returns only from the function it
// is in, so the calling test goes on with its next statement.
void expectWellFormed(const Mesh& m, const std::string& name) {
  ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
  ASSERT_EQ(m.uv.size(), m.vertices.size()) << name;
  ASSERT_EQ(m.uv2.size(), m.vertices.size()) << name;
  for (const Vector3& n : m.normals) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f) << name;
  for (const Vector2& p : m.uv2) {
    ASSERT_GE(p.x, 0.0f) << name;
    ASSERT_LE(p.x, 1.0f) << name;
    ASSERT_GE(p.y, 0.0f) << name;
    ASSERT_LE(p.y, 1.0f) << name;
  }
  for (const auto& sub : m.submeshes) {
    ASSERT_EQ(sub.size() % 3, 0u) << name;
    for (uint32_t i : sub) ASSERT_LT(i, m.vertices.size()) << name;
  }
  expectWindingFollowsNormals(m, name);
}

// Both profiles list their corners counter-clockwise with x to the right and y up.
const std::vector<Vector2> kSquare{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// A kerb-like L profile: concave, so its caps need more than a fan.
const std::vector<Vector2> kEll{{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.5f}, {0, 1.5f}};

TEST(MeshBuilderTest, ShapesHaveTheirCountsBoundsNormalsAndWinding) {
  // Box: 6 faces of 4 vertices. Plane: 5 by 3 cells need 6 * 4 grid points. Cylinder with 8
  // segments: two wall rings of 9, as the seam is doubled, plus 10 vertices a cap. Sphere: 13 * 7
  // grid points, and the two pole rows lose one triangle per segment, so 144 - 24 = 120.
  // Extrusions: 4 vertices per profile edge plus the corners of two caps; the six-cornered L needs
  // 4 triangles a cap. The open hexagonal cylinder is narrower in x, as 0.5236 is 30 degrees in
  // radians: 2 * cos(30°) is about 1.73.
  const std::vector<Shape> shapes{
      {"box", [] { return MeshBuilder::box({2, 1, 4}); }, 24, 12, {2, 1, 4}},
      {"plane", [] { return MeshBuilder::plane(10, 6, 5, 3); }, 6 * 4, 5 * 3 * 2, {10, 0, 6}},
      {"quad", [] { return MeshBuilder::quad(2, 3); }, 4, 2, {2, 3, 0}},
      {"cylinder", [] { return MeshBuilder::cylinder(0.5f, 2, 8); }, 18 + 2 * 10, 16 + 16, {1, 2, 1}},
      {"open cylinder", [] { return MeshBuilder::cylinder(1, 1, 6, false); }, 14, 12, {2 * std::cos(0.5236f), 1, 2}},
      {"sphere", [] { return MeshBuilder::sphere(2, 12, 6); }, 13 * 7, 12 * 6 * 2 - 2 * 12, {4, 4, 4}},
      {"extruded square", [] { return MeshBuilder::extrude(kSquare, 3); }, 4 * 4 + 8, 8 + 4, {1, 1, 3}},
      {"extruded ell", [] { return MeshBuilder::extrude(kEll, 1); }, 6 * 4 + 12, 12 + 8, {2, 1.5f, 1}},
      {"open profile", [] { return MeshBuilder::extrude({{0, 0}, {1, 0}, {1, 1}}, 2, false); }, 8, 4, {1, 1, 2}},
  };
  for (const Shape& s : shapes) {
    auto m = s.make();
    EXPECT_EQ(m->vertices.size(), s.vertices) << s.name;
    EXPECT_EQ(m->triangleCount(), s.triangles) << s.name;
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, s.size.x, 1e-3f) << s.name;
    EXPECT_NEAR(size.y, s.size.y, 1e-3f) << s.name;
    EXPECT_NEAR(size.z, s.size.z, 1e-3f) << s.name;
    expectWellFormed(*m, s.name);
  }
}

TEST(MeshBuilderTest, PlaneFacesUpAndQuadFacesTheCamera) {
  auto plane = MeshBuilder::plane(1, 1), quad = MeshBuilder::quad();
  for (const Vector3& n : plane->normals) expectNear(n, Vector3::up());
  for (const Vector3& n : quad->normals) expectNear(n, Vector3::back());
}

TEST(MeshBuilderTest, BoxLightmapIslandsDoNotOverlap) {
  auto m = MeshBuilder::box();
  struct Box2 {
    // Starting outside the 0 to 1 range, with lo above hi, makes the first vertex replace both
    // corners.
    Vector2 lo{2, 2}, hi{-2, -2};
  };
  std::vector<Box2> faces(6);
  for (size_t v = 0; v < m->uv2.size(); ++v) {
    // Relies on the box storing its four vertices of a face one after another: vertices 0 to 3 are
    // face 0, 20 to 23 face 5.
    Box2& f = faces[v / 4];
    f.lo = {std::min(f.lo.x, m->uv2[v].x), std::min(f.lo.y, m->uv2[v].y)};
    f.hi = {std::max(f.hi.x, m->uv2[v].x), std::max(f.hi.y, m->uv2[v].y)};
  }
  for (size_t i = 0; i < faces.size(); ++i) {
    for (size_t j = i + 1; j < faces.size(); ++j) {
      // Two rectangles are apart if one ends before the other begins on either axis. Touching
      // edges are allowed.
      bool apart = faces[i].hi.x <= faces[j].lo.x || faces[j].hi.x <= faces[i].lo.x || faces[i].hi.y <= faces[j].lo.y ||
                   faces[j].hi.y <= faces[i].lo.y;
      EXPECT_TRUE(apart) << "faces " << i << " and " << j;
    }
  }
}

TEST(MeshBuilderTest, ExtrusionAlongAPathFollowsItAndRunsUvInMetres) {
  // A road edge going 10 m forward, then 10 m to the right.
  std::vector<Vector3> path{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  // Three rings of two profile points give 6 vertices, and two path segments with one profile edge
  // give 4 triangles. The profile runs towards +x, which makes the surface face down.
  auto m = MeshBuilder::extrudeAlongPath({{-0.5f, 0}, {0.5f, 0}}, path, false);
  EXPECT_EQ(m->vertices.size(), 6u);
  EXPECT_EQ(m->triangleCount(), 4u);
  expectWellFormed(*m, "path");
  for (const Vector3& n : m->normals) expectNear(n, Vector3::down());
  // The last ring sits at the path's end, turned to the right (its width runs along z).
  expectNear(m->vertices[4], {10, 0, 10.5f});
  // Ring 2 starts at index 2 * 2 = 4. After the right turn the profile's x axis points to -z, so
  // its -0.5 end lands at z = 10.5 and its 0.5 end at 9.5.
  expectNear(m->vertices[5], {10, 0, 9.5f});
  // The distance walked is 10 + 10 = 20. The second set is scaled into 0 to 1 instead and stops
  // 0.02 short of the edge.
  EXPECT_FLOAT_EQ(m->uv[4].y, 20.0f);
  EXPECT_FLOAT_EQ(m->uv2[4].y, 1.0f - 0.02f);
}

TEST(MeshBuilderTest, DegenerateInputsGiveEmptyMeshes) {
  // One profile point has no edge and one path point has no direction, so neither gives any
  // surface. A cylinder is raised to 3 segments instead: 3 * 2 = 6 wall triangles without caps.
  EXPECT_TRUE(MeshBuilder::extrude({{0, 0}}, 1)->vertices.empty());
  EXPECT_TRUE(MeshBuilder::extrudeAlongPath(kSquare, {{0, 0, 0}})->vertices.empty());
  EXPECT_EQ(MeshBuilder::cylinder(1, 1, 1, false)->triangleCount(), 6u) << "fewer than three segments become three";
}

TEST(MeshBuilderTest, CombineTransformsPartsAndKeepsOrMergesSubmeshes) {
  auto box = MeshBuilder::box();
  auto plane = MeshBuilder::plane(2, 2);
  // The turn lays the plane's x extent of -1 to 1 along y, and the offset moves it to -2 to 0,
  // which sets the lower bound below. Scaling by 3 along the plane's own normal moves no point,
  // but the normals must still come out with unit length.
  std::vector<MeshBuilder::Part> parts{
      {box, Matrix4x4::translate({5, 0, 0})},
      {plane, Matrix4x4::trs({0, -1, 0}, Quaternion::euler(0, 0, 90), {1, 3, 1})},
  };
  auto merged = MeshBuilder::combine(parts);
  EXPECT_EQ(merged->vertices.size(), box->vertices.size() + plane->vertices.size());
  EXPECT_EQ(merged->submeshes.size(), 1u);
  EXPECT_EQ(merged->triangleCount(), 14u);
  expectWellFormed(*merged, "combined");
  expectNear(merged->bounds().max(), {5.5f, 0.5f, 1.0f});
  expectNear(merged->bounds().min(), {0.0f, -2.0f, -1.0f});
  // The plane turned about z faces -x (its up normal turned with it).
  expectNear(merged->normals[box->vertices.size()], Vector3::left());

  // A mirrored part keeps its faces turned outwards.
  auto mirrored = MeshBuilder::combine({{box, Matrix4x4::scale({-1, 1, 1})}});
  // Mirroring one axis reverses the turning direction of the triangles, so the index order has to
  // be swapped for them to agree with the mirrored normals.
  expectWellFormed(*mirrored, "mirrored");

  auto separate = MeshBuilder::combine(parts, false);
  ASSERT_EQ(separate->submeshes.size(), 2u);
  // Indices of a later part are shifted by the vertices before it: the plane's first index 0
  // becomes 24 after the box.
  EXPECT_EQ(separate->submeshes[1].front(), box->vertices.size());
}

TEST(MeshBuilderTest, RecalculatedNormalsAreSmoothAndUnit) {
  auto m = MeshBuilder::sphere(1, 16, 8);
  // Has to be a copy, because the recalculation overwrites the normals in place.
  auto reference = m->normals;
  MeshBuilder::recalculateNormals(*m);
  // The triangles left out at the poles leave some vertices that no index refers to. These have no
  // face to take a normal from, so they must have unit length but are not compared with the
  // reference.
  std::vector<bool> used(m->vertices.size(), false);
  for (uint32_t i : m->submeshes[0]) used[i] = true;
  for (size_t i = 0; i < m->normals.size(); ++i) {
    ASSERT_NEAR(m->normals[i].magnitude(), 1.0f, 1e-4f);
    if (!used[i]) continue;
    // Seam and pole copies only see their own triangles, so they may lean a little.
    EXPECT_GT(Vector3::dot(m->normals[i], reference[i]), 0.9f) << i;
  }
}

}  // namespace
