// Obstacles that the car knocks out of the way, and hint points that show from their zone on, in
// the generated scene "Carpark_Common" with the real car. Mission 4 puts cones from the prefab
// "Prefabs/Props/cone" beside its gate; mission 18 has a hint arrow before its second zone.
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
#include "engine/scene/resources.h"
#include "game/data/io.h"
#include "game/mission/hint_point_controller.h"
#include "game/mission/level_controller.h"
#include "game/mission/obstacle_controller.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;
using engine::physics::BoxCollider;
using engine::physics::Rigidbody;
using engine::render::Material;
using game::data::IO;
using game::mission::ObstacleController;
using Mode = ObstacleController::TerminationMode;

// Drives ObstacleController and HintPointController in the loaded scene, partly with contacts made
// by hand and partly with one that the physics finds. cone() begins a run and keeps the cone's
// group in group_; hit() then hands the controller a contact and runFor() lets its delay pass. As
// group_ turns false when the group is destroyed, it tells removal apart from freezing. The hint
// test loads its own mission and moves the level's current zone itself.
class ObstaclesTest : public parking::testing::MissionFixture {
 protected:
  // A new run of mission 4 at this quality; the track's first cone, as its prefab made it.
  ObstacleController& cone(int quality) {
    // The quality is stored before the scene loads, since the cone takes its look and mode from
    // it. A second call in one test begins another run, so references from the earlier cone must
    // not be used after it.
    restart();
    IO::Settings::setQuality(quality);
    select(1, 0, 4, 1);
    loadCarpark();
    step();
    group_ = GameObject::find("Tracks/M4/cone_1");
    EXPECT_TRUE(group_) << "mission 4 has cones";
    auto* o = group_->getComponentInChildren<ObstacleController>();
    EXPECT_NE(o, nullptr);
    return *o;
  }
  // The collider of the car's body.
  BoxCollider& carBody() {
    GameObject* body = GameObject::find("Player/Car/Body");
    EXPECT_NE(body, nullptr);
    return *body->getComponent<BoxCollider>();
  }
  // Calls the handler directly with only the collider and its object filled in, so the controller
  // has reacted by the time this returns, without a physics step.
  void hit(ObstacleController& o, engine::physics::Collider& by) {
    engine::physics::Collision c;
    c.collider = &by;
    c.gameObject = &by.gameObject();
    o.onCollisionEnter(c);
  }
  static std::shared_ptr<Material> material(const char* name) {
    return engine::scene::Resources::load<Material>(std::string("Materials/Props/") + name);
  }

  Ref<GameObject> group_;
};

TEST_F(ObstaclesTest, QualityChoosesLookAndFate) {
  struct Case {
    int quality;
    Mode mode;
    bool ao, shadow;
    const char* material;
    bool interpolate;
  };
  // Qualities 2 and 3 share one outcome, and 5, above the known levels, must fall back to the
  // outcome of 0.
  const Case cases[] = {{0, Mode::Terminate, false, false, "cone_low", false},
                        {1, Mode::Sleep, true, false, "cone_medium", false},
                        {2, Mode::Never, true, true, "cone_high", true},
                        {3, Mode::Never, true, true, "cone_high", true},
                        {5, Mode::Terminate, false, false, "cone_low", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    ObstacleController& o = cone(c.quality);
    step();
    EXPECT_EQ(o.terminationMode, c.mode);
    EXPECT_EQ(o.transform().find("ao") != nullptr, c.ao);
    EXPECT_EQ(o.transform().find("shadow") != nullptr, c.shadow);
    // This compares pointers, so the cone must hold the very material that Resources returns; an
    // equal copy would fail.
    EXPECT_EQ(o.getComponent<engine::render::MeshRenderer>()->sharedMaterial(), material(c.material));
    EXPECT_EQ(o.getComponent<Rigidbody>()->interpolation == engine::physics::RigidbodyInterpolation::Interpolate,
              c.interpolate);
    if (c.shadow) {
      // Turned at start; the cone has settled on the floor since, by a hair.
      EXPECT_NEAR(o.transform().find("shadow")->eulerAngles().y, o.LightDirection, 0.2f);
    }
    // rfind from position 0 can match only at the start of the name, which makes this a prefix
    // test.
    EXPECT_EQ(o.gameObject().name().rfind("cone_", 0), 0u);
  }
}

TEST_F(ObstaclesTest, CarDrivenIntoTheConeLiftsItAndMovesItToTheHitLayer) {
  ObstacleController& o = cone(2);
  runCountdown();
  const Vector3 at = o.transform().position();
  const int lives = level().lives;
  // The car a few metres short of the cone on the aisle, coming on at 8 m/s.
  placeCar({at.x + 4.5f, at.y, at.z}, -90.0f);
  step();
  // The car faces -x at yaw -90, so the velocity is negative on x. At 8 m/s the 4.5 m between the
  // two centres would take about 0.56 s.
  GameObject::find("Player/Car")->getComponent<Rigidbody>()->setVelocity({-8, 0, 0});
  // Stops at the first hit so that the upward speed is read before gravity uses it up; the count
  // only bounds a run without contact.
  for (int i = 0; i < 90 && !o.hitDetected; ++i) step();
  ASSERT_TRUE(o.hitDetected);
  EXPECT_EQ(o.gameObject().layer(), ObstacleController::kHitLayer);
  ASSERT_TRUE(o.myCol);
  EXPECT_EQ(o.myCol->name(), "collider");
  EXPECT_EQ(o.myCol->layer(), ObstacleController::kHitLayer);
  EXPECT_GT(o.getComponent<Rigidbody>()->velocity().y, 1.0f);
  EXPECT_EQ(o.transform().find("shadow"), nullptr);
  // The knock costs the car no life.
  runFor(1.0f);
  EXPECT_EQ(level().lives, lives);
}

TEST_F(ObstaclesTest, AfterTheHitTheConeIsRemovedFrozenOrLeftFree) {
  {
    ObstacleController& o = cone(0);
    // Copied now, because the controller is destroyed together with the group and cannot be asked
    // later.
    const float delay = static_cast<float>(o.TerminateTimeInSec);
    ASSERT_GT(delay, 0.5f);
    hit(o, carBody());
    runFor(delay - 0.1f);
    EXPECT_TRUE(group_);
    // The two runs add up to the delay plus 0.1 s, so the removal is pinned to within a tenth of a
    // second on either side.
    runFor(0.2f);
    EXPECT_FALSE(group_) << "the cone goes with its group";
    EXPECT_TRUE(GameObject::find("Tracks/M4")) << "but not the track";
  }
  {
    ObstacleController& o = cone(1);
    // In this mode the controller removes itself from the cone, so the object is held by its own
    // Ref and o must not be touched once the delay has passed.
    Ref<GameObject> go = &o.gameObject();
    hit(o, carBody());
    runFor(static_cast<float>(o.TerminateTimeInSec) + 0.1f);
    ASSERT_TRUE(group_);
    // The frozen cone stays as scenery: its rigidbody, its controller and its collider child are
    // gone, but the object and its group remain.
    EXPECT_EQ(go->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(go->getComponent<ObstacleController>(), nullptr);
    EXPECT_EQ(go->transform().find("collider"), nullptr);
  }
  {
    ObstacleController& o = cone(2);
    hit(o, carBody());
    runFor(static_cast<float>(o.TerminateTimeInSec) + 2.0f);
    EXPECT_NE(o.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(o.transform().find("collider"), nullptr);
  }
}

TEST_F(ObstaclesTest, OnlyTheFirstContactWithTheCarCounts) {
  ObstacleController& o = cone(0);
  BoxCollider& car = carBody();
  // A collider of the building.
  auto* other = GameObject::find("Carpark/Colliders")->getComponentInChildren<engine::physics::Collider>();
  ASSERT_NE(other, nullptr);
  // Contact with the building comes first and must leave no trace, or the car's contact below
  // would no longer count as the first.
  hit(o, *other);
  EXPECT_FALSE(o.hitDetected);
  const float delay = static_cast<float>(o.TerminateTimeInSec);
  hit(o, car);
  // The second contact comes 0.5 s before the delay ends and the check 0.1 s after it. Had the
  // contact restarted the delay, the cone would be due only a full delay after that contact and
  // the group would still exist.
  runFor(delay - 0.5f);
  hit(o, car);
  runFor(0.6f);
  EXPECT_FALSE(group_) << "the second contact did not restart the delay";
}

TEST_F(ObstaclesTest, HitConeBelowTheMapIsRemovedWithALogLine) {
  // At quality 2 the delay never removes a cone, so a removal here can come only from its height.
  ObstacleController& o = cone(2);
  hit(o, carBody());
  auto* body = o.getComponent<Rigidbody>();
  // Kinematic, so that gravity does not pull the cone past the limit during the step at -19.
  body->isKinematic = true;
  engine::core::LogCapture log;
  o.transform().setPosition({0, -19.0f, 0});
  step();
  EXPECT_TRUE(group_);
  o.transform().setPosition({0, -20.0f, 0});
  // Built before the step, which destroys the cone and its name with it. Height -20 itself already
  // counts as out of bounds, while -19 does not.
  const std::string line = "[" + o.gameObject().name() + "]: <Terminated_Out_Of_Bounds>";
  step();
  EXPECT_EQ(log.count(line), 1);
  EXPECT_FALSE(group_);
}

TEST_F(ObstaclesTest, HintPointShowsFromItsZoneAndGoesAfterTheLast) {
  select(1, 0, 18, 1);
  loadCarpark();
  step();
  Ref<GameObject> hint = GameObject::find("Tracks/M18/Hint_1");
  ASSERT_TRUE(hint) << "mission 18 has a hint arrow";
  auto* point = hint->getComponent<game::mission::HintPointController>();
  // The zones tried below rest on these two values: hidden in zone 1, shown in zone 2, and removed
  // in zone 3, when zone 2 has been cleared.
  ASSERT_EQ(point->showOnID, 2);
  ASSERT_EQ(point->destoryOnIdCleared, 2);
  // The scene's level run, held: the test moves its current zone.
  game::mission::LevelController* lc = &level();
  lc->setEnabled(false);
  auto* renderer = hint->getComponent<engine::render::MeshRenderer>();
  // The zones must rise, as the removal at the end cannot be undone within the run.
  for (auto [zone, shown] : {std::pair{1, false}, std::pair{2, true}}) {
    lc->currentZoneID = zone;
    step();
    EXPECT_EQ(renderer->enabled(), shown) << "zone " << zone;
    EXPECT_TRUE(hint);
  }
  lc->currentZoneID = 3;
  step();
  EXPECT_FALSE(hint);
}

}  // namespace
