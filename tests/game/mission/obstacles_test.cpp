// Obstacles that the car knocks out of the way, and hint points that show from their zone on, in
// the generated scene "Carpark_Common" with the real car. The scene's tracks set out no cones or
// hint points of their own, so each test puts one in the lower deck's south aisle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"
#include "game/mission/hint_point_controller.h"
#include "game/mission/level_controller.h"
#include "game/mission/obstacle_controller.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::physics::BoxCollider;
using engine::physics::Rigidbody;
using game::data::IO;
using game::mission::ObstacleController;
using Mode = ObstacleController::TerminationMode;

class ObstaclesTest : public parking::testing::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    low_ = std::make_shared<engine::render::Material>();
    medium_ = std::make_shared<engine::render::Material>();
    high_ = std::make_shared<engine::render::Material>();
    enter();
  }
  // A new run in the scene, with the car placed.
  void enter() {
    select(1, 0, 1, 1);
    loadCarpark();
    step();
  }
  void fresh() {
    restart();
    enter();
  }

  // A cone under a group object, with its collider, shading and shadow children.
  ObstacleController& cone(int quality, bool withBody = true) {
    IO::Settings::setQuality(quality);
    auto* group = GameObject::create("ConeGroup");
    auto* go = GameObject::create("Cone");
    go->transform().setParent(&group->transform());
    go->transform().setPosition(kAisle + Vector3{0, 0.5f, 0});
    go->addComponent<engine::render::MeshRenderer>();
    if (withBody) go->addComponent<Rigidbody>();
    auto* col = GameObject::create("collider");
    col->transform().setParent(&go->transform(), false);
    col->addComponent<BoxCollider>();
    auto* ao = GameObject::create("AO");
    ao->transform().setParent(&go->transform(), false);
    auto* shadow = GameObject::create("Shadow");
    shadow->transform().setParent(&go->transform(), false);
    auto* obstacle = go->addComponent<ObstacleController>();
    obstacle->AmbientOcclusion = &ao->transform();
    obstacle->Shadow = &shadow->transform();
    obstacle->LightDirection = 35.0f;
    obstacle->TerminateTimeInSec = 2;
    obstacle->liftForce = 4.0f;
    obstacle->MatLow = low_;
    obstacle->MatMedium = medium_;
    obstacle->MatHigh = high_;
    step();
    return *obstacle;
  }
  // The collider of the car's body.
  BoxCollider& carBody() {
    GameObject* body = GameObject::find("Player/Car/Body");
    EXPECT_NE(body, nullptr);
    return *body->getComponent<BoxCollider>();
  }
  void hit(ObstacleController& o, engine::physics::Collider& by) {
    engine::physics::Collision c;
    c.collider = &by;
    c.gameObject = &by.gameObject();
    o.onCollisionEnter(c);
  }
  bool exists(const std::string& name) { return countObjects(name) == 1; }

  std::shared_ptr<engine::render::Material> low_, medium_, high_;
  static constexpr Vector3 kAisle{6.0f, 0.0f, -9.4f};
};

TEST_F(ObstaclesTest, QualityChoosesLookAndFate) {
  struct Case {
    int quality;
    Mode mode;
    bool ao, shadow;
    int material;  // 0 low, 1 medium, 2 high
    bool interpolate;
  };
  const Case cases[] = {{0, Mode::Terminate, false, false, 0, false}, {1, Mode::Sleep, true, false, 1, false},
                        {2, Mode::Never, true, true, 2, true},        {3, Mode::Never, true, true, 2, true},
                        {5, Mode::Terminate, false, false, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    fresh();
    ObstacleController& o = cone(c.quality);
    step();
    EXPECT_EQ(o.terminationMode, c.mode);
    EXPECT_EQ(exists("AO"), c.ao);
    EXPECT_EQ(exists("Shadow"), c.shadow);
    const std::shared_ptr<engine::render::Material> expected[] = {low_, medium_, high_};
    EXPECT_EQ(o.getComponent<engine::render::MeshRenderer>()->sharedMaterial(), expected[c.material]);
    EXPECT_EQ(o.getComponent<Rigidbody>()->interpolation == engine::physics::RigidbodyInterpolation::Interpolate,
              c.interpolate);
    if (c.shadow) {
      EXPECT_NEAR(GameObject::find("Shadow")->transform().eulerAngles().y, 35.0f, 1e-3f);
    }
    EXPECT_EQ(o.gameObject().name().rfind("Cone_", 0), 0u);
  }
}

TEST_F(ObstaclesTest, CarHitLiftsTheConeAndMovesItToTheHitLayer) {
  ObstacleController& o = cone(2);
  // The car a few metres short of the cone, coming on at 8 m/s.
  placeCar(kAisle - Vector3{4.0f, 0, 0}, 90.0f);
  step();
  auto* rb = GameObject::find("Player/Car")->getComponent<Rigidbody>();
  rb->setVelocity({8, 0, 0});
  for (int i = 0; i < 60 && !o.hitDetected; ++i) step();
  ASSERT_TRUE(o.hitDetected);
  EXPECT_EQ(o.gameObject().layer(), ObstacleController::kHitLayer);
  ASSERT_TRUE(o.myCol);
  EXPECT_EQ(o.myCol->layer(), ObstacleController::kHitLayer);
  EXPECT_GT(o.getComponent<Rigidbody>()->velocity().y, 1.0f);
  EXPECT_FALSE(exists("Shadow"));
}

TEST_F(ObstaclesTest, AfterTheHitTheConeIsRemovedFrozenOrLeftFree) {
  {
    ObstacleController& o = cone(0);
    hit(o, carBody());
    runFor(1.9f);
    EXPECT_TRUE(exists("ConeGroup"));
    runFor(0.2f);
    EXPECT_FALSE(exists("ConeGroup"));
  }
  fresh();
  {
    ObstacleController& o = cone(1);
    GameObject& go = o.gameObject();
    hit(o, carBody());
    runFor(2.1f);
    EXPECT_TRUE(exists("ConeGroup"));
    EXPECT_EQ(go.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(go.getComponent<ObstacleController>(), nullptr);
    EXPECT_FALSE(exists("collider"));
  }
  fresh();
  {
    ObstacleController& o = cone(2);
    hit(o, carBody());
    runFor(5.0f);
    EXPECT_NE(o.getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(exists("collider"));
  }
}

TEST_F(ObstaclesTest, OnlyTheFirstContactWithTheCarCounts) {
  ObstacleController& o = cone(0);
  BoxCollider& car = carBody();
  // A collider of the building.
  auto* other = GameObject::find("Carpark/Colliders")->getComponentInChildren<engine::physics::Collider>();
  ASSERT_NE(other, nullptr);
  hit(o, *other);
  EXPECT_FALSE(o.hitDetected);
  hit(o, car);
  runFor(1.5f);
  hit(o, car);
  runFor(0.6f);
  EXPECT_FALSE(exists("ConeGroup"));
}

TEST_F(ObstaclesTest, HitConeBelowTheMapIsRemovedWithALogLine) {
  ObstacleController& o = cone(2, false);
  hit(o, carBody());
  engine::core::LogCapture log;
  o.transform().setPosition({0, -19.0f, 0});
  step();
  EXPECT_TRUE(exists("ConeGroup"));
  o.transform().setPosition({0, -20.0f, 0});
  const std::string line = "[" + o.gameObject().name() + "]: <Terminated_Out_Of_Bounds>";
  step();
  EXPECT_EQ(log.count(line), 1);
  EXPECT_FALSE(exists("ConeGroup"));
}

TEST_F(ObstaclesTest, HintPointShowsFromItsZoneAndGoesAfterTheLast) {
  // The scene's level run, held: the test moves its current zone.
  game::mission::LevelController* lc = &level();
  lc->setEnabled(false);
  auto* go = GameObject::create("Hint");
  auto* renderer = go->addComponent<engine::render::MeshRenderer>();
  go->addComponent<game::mission::HintPointController>()->showOnID = 3;
  for (auto [zone, shown] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}, std::pair{20, true}}) {
    lc->currentZoneID = zone;
    step();
    EXPECT_EQ(renderer->enabled(), shown) << "zone " << zone;
    EXPECT_TRUE(exists("Hint"));
  }
  lc->currentZoneID = 21;
  step();
  EXPECT_FALSE(exists("Hint"));
}

}  // namespace
