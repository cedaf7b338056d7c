// Every car the generator makes, checked as geometry: well-formed meshes with unit normals, a
// body of its tuning's size, and wheels that stand at the axles inside their arches; for parked
// and traffic cars, their far versions as well.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/mesh_gen/car_catalog.h"
#include "tools/mesh_gen/car_model.h"
#include "tools/mesh_gen/mesh_generator.h"

namespace {

using engine::core::Mesh;
using engine::core::Vector3;
using mesh_gen::CarCatalog;
using mesh_gen::CarDesign;
using mesh_gen::CarLayout;
using mesh_gen::CarModel;

std::vector<CarDesign> everyDesign() {
  mesh_gen::MeshGenerator generator({std::string(PARKING_SOURCE_DIR) + "/content", {}});
  auto setups = [&](const std::string& name) { return generator.setupOf(name); };
  std::vector<CarDesign> all = CarCatalog::playerCars(setups);
  for (CarDesign& d : CarCatalog::npcCars(setups)) all.push_back(std::move(d));
  return all;
}

// Indices in range, whole triangles of non-zero area, unit normals, one entry of each attribute
// per vertex; the reason, or empty.
std::string problemOf(const Mesh& m) {
  size_t n = m.vertices.size();
  if (n == 0) return "no vertices";
  if (m.normals.size() != n || m.uv.size() != n) return "attributes do not match the vertices";
  for (const Vector3& normal : m.normals) {
    if (std::fabs(normal.magnitude() - 1.0f) > 1e-3f) return "a normal of length " + std::to_string(normal.magnitude());
  }
  for (const auto& list : m.submeshes) {
    if (list.size() % 3 != 0) return "a partial triangle";
    for (size_t i = 0; i < list.size(); i += 3) {
      if (list[i] >= n || list[i + 1] >= n || list[i + 2] >= n) return "an index past the vertices";
      Vector3 a = m.vertices[list[i]], b = m.vertices[list[i + 1]], c = m.vertices[list[i + 2]];
      if (Vector3::cross(b - a, c - a).magnitude() < 1e-9f) return "a triangle without area";
    }
  }
  return {};
}

// A car's body and wheel as seen near, and for a parked or traffic car from further off.
struct Version {
  std::string name;
  std::shared_ptr<Mesh> body, wheel;
};

std::vector<Version> versions(const CarModel& model) {
  std::vector<Version> out{{model.design().name, model.body(), model.wheel()}};
  if (model.bodyFar()) out.push_back({model.design().name + " far", model.bodyFar(), model.wheelFar()});
  return out;
}

TEST(CarMeshTest, EveryMeshIsWellFormed) {
  for (const CarDesign& d : everyDesign()) {
    CarModel model(d);
    for (const Version& v : versions(model)) {
      EXPECT_EQ(problemOf(*v.body), "") << v.name << " body";
      EXPECT_EQ(problemOf(*v.wheel), "") << v.name << " wheel";
    }
    for (const CarModel::NamedMesh& lamp : model.litLamps()) EXPECT_EQ(problemOf(*lamp.mesh), "") << d.name << " " << lamp.name;
    // A player car has a material per kind of surface: paint, glass, trim, lamps; every one used.
    auto body = model.body();
    for (size_t s = 0; s < body->submeshes.size(); ++s) EXPECT_FALSE(body->submeshes[s].empty()) << d.name << " sub-mesh " << s;
  }
}

TEST(CarMeshTest, BodiesHaveTheirTuningsSize) {
  for (const CarDesign& d : everyDesign()) {
    CarModel model(d);
    for (const Version& v : versions(model)) {
      SCOPED_TRACE(v.name);
      const auto& b = d.setup.body;
      engine::core::Bounds box = v.body->bounds();
      Vector3 lo = box.min(), hi = box.max();
      // Bumper to bumper, centred on the wheelbase as the tuning's overhangs put it.
      EXPECT_NEAR(hi.z - lo.z, b.length, 0.03f) << d.name;
      EXPECT_NEAR(hi.z, d.setup.wheelbase * 0.5f + b.frontOverhang, 0.03f) << d.name;
      // The width at the shoulders; door mirrors may stand out a little.
      EXPECT_GE(hi.x - lo.x, b.width - 0.02f) << d.name;
      EXPECT_LE(hi.x - lo.x, b.width + 0.35f) << d.name;
      EXPECT_NEAR(hi.x, -lo.x, 1e-3f) << d.name << " is not symmetric";
      // Nothing below the ground; the roof at the tuning's height (a light bar may stand on it).
      EXPECT_GE(lo.y, 0.0f) << d.name;
      EXPECT_GE(hi.y, b.height - 0.03f) << d.name;
      EXPECT_LE(hi.y, b.height + (d.lightBarAt >= 0.0f ? 0.2f : 0.03f)) << d.name;
    }
  }
}

TEST(CarMeshTest, WheelsStandAtTheAxlesInsideTheirArches) {
  for (const CarDesign& d : everyDesign()) {
    CarModel model(d);
    const auto& s = d.setup;
    const auto& hubs = model.layout().hubs();
    EXPECT_EQ(hubs[CarLayout::kFrontLeft], Vector3(-s.axles.front.track * 0.5f, s.wheel.radius, s.wheelbase * 0.5f)) << d.name;
    EXPECT_EQ(hubs[CarLayout::kRearRight], Vector3(s.axles.rear.track * 0.5f, s.wheel.radius, -s.wheelbase * 0.5f)) << d.name;
    for (const Version& v : versions(model)) {
      SCOPED_TRACE(v.name);
      // The wheel mesh is its tyre: as round and as wide as the tuning says, centred on the hub.
      engine::core::Bounds wheel = v.wheel->bounds();
      EXPECT_NEAR(wheel.extents.y, s.wheel.radius, 0.01f) << d.name;
      EXPECT_NEAR(wheel.extents.z, s.wheel.radius, 0.01f) << d.name;
      EXPECT_NEAR(wheel.size().x, s.wheel.width, 0.03f) << d.name;
      EXPECT_NEAR(wheel.center.y, 0.0f, 0.01f) << d.name;
      // No part of the body reaches into the space a tyre turns in.
      auto body = v.body;
      int inside = 0;
      for (const Vector3& at : body->vertices) {
        for (const Vector3& hub : hubs) {
          Vector3 r = at - hub;
          bool inWidth = std::fabs(r.x) < s.wheel.width * 0.5f - 0.01f;
          bool inRadius = std::sqrt(r.y * r.y + r.z * r.z) < s.wheel.radius - 0.01f;
          inside += inWidth && inRadius ? 1 : 0;
        }
      }
      EXPECT_EQ(inside, 0) << d.name;
    }
  }
}

// The far versions are what a parked or traffic car saves when it stands off: well under the
// triangles of the near ones. A player's car is always near.
TEST(CarMeshTest, FarVersionsOfParkedAndTrafficCarsHaveFarFewerTriangles) {
  for (const CarDesign& d : everyDesign()) {
    CarModel model(d);
    if (d.skin != CarDesign::Skin::Npc) {
      EXPECT_EQ(model.bodyFar(), nullptr) << d.name;
      EXPECT_EQ(model.wheelFar(), nullptr) << d.name;
      continue;
    }
    ASSERT_NE(model.bodyFar(), nullptr) << d.name;
    ASSERT_NE(model.wheelFar(), nullptr) << d.name;
    EXPECT_LT(model.bodyFar()->triangleCount(), model.body()->triangleCount() * 3 / 4) << d.name;
    EXPECT_LT(model.wheelFar()->triangleCount(), model.wheel()->triangleCount() / 3) << d.name;
  }
}

}  // namespace
