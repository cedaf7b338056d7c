// Parked and traffic cars in the generated scenes show their full meshes near the player's car
// and their far versions (about half the triangles) further off, switching as the player's car
// comes and goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/data/io.h"
#include "game/world/lod_control.h"
#include "game/world/lod_mesh.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using game::world::LodControl;
using game::world::LodMesh;

constexpr float kNearRadius = 18.0f;

class NpcCarDetailTest : public parking::testing::MissionFixture {
 protected:
  static float groundDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
  // Whether every mesh of the car is its version for the distance to the player's car; counts
  // the cars seen near and far.
  void expectVersionsByDistance(int& nearCars, int& farCars) {
    const Vector3 actor = game::data::IO::ActorPosition();
    for (LodControl* car : engine::core::World::current().findObjectsOfType<LodControl>()) {
      const float d = groundDistance(car->transform().position(), actor);
      if (std::fabs(d - kNearRadius) < 0.5f) continue;  // the car moved on the border this frame
      const bool near = d < kNearRadius;
      (near ? nearCars : farCars) += 1;
      ASSERT_EQ(car->Cluster.size(), 5u) << car->gameObject().name();
      for (const auto& part : car->Cluster) {
        ASSERT_TRUE(part && part->Near && part->Far) << car->gameObject().name();
        const auto* filter = part->getComponent<engine::render::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->mesh, near ? part->Near : part->Far)
            << part->gameObject().name() << " of " << car->gameObject().name() << " at " << d << " m";
        EXPECT_LT(part->Far->triangleCount(), part->Near->triangleCount());
      }
    }
  }
};

TEST_F(NpcCarDetailTest, ParkedAndTrafficCarsShowTheirFarMeshesAwayFromThePlayersCar) {
  select(1, 0, 1, 1);  // two parked cars beside the track, traffic on the lane
  loadCarpark();
  runCountdown();
  step(2);
  const auto cars = engine::core::World::current().findObjectsOfType<LodControl>();
  ASSERT_GE(cars.size(), 4u) << "the track's parked cars and the traffic";
  int nearCars = 0, farCars = 0;
  expectVersionsByDistance(nearCars, farCars);
  EXPECT_GT(nearCars, 0) << "the start is by the parked cars";

  // Driven well away from all of them, the player's car sees them all far.
  const GameObject* player = GameObject::find("Player/Car");
  ASSERT_NE(player, nullptr);
  const Vector3 start = player->transform().position();
  const float startYaw = player->transform().eulerAngles().y;
  Vector3 middle;
  for (LodControl* car : cars) middle = middle + car->transform().position() / static_cast<float>(cars.size());
  placeCar(middle + Vector3{45.0f, 0.0f, 0.0f}, startYaw);
  runFor(1.0f);
  nearCars = farCars = 0;
  expectVersionsByDistance(nearCars, farCars);
  EXPECT_EQ(nearCars, 0);
  EXPECT_GT(farCars, 0);

  // Back at the start, the cars by it come near again.
  placeCar(start, startYaw);
  runFor(1.0f);
  nearCars = farCars = 0;
  expectVersionsByDistance(nearCars, farCars);
  EXPECT_GT(nearCars, 0);
}

}  // namespace
