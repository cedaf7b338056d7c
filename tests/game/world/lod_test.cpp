// Distance detail control: the stage a controller picks from its areas and the actor's height,
// the meshes it swaps, the inheritors it hides and forces, and the car park's storeys switched by
// the height of the player car.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/io.h"
#include "game/world/carpark_world_lod.h"
#include "game/world/lod_control.h"
#include "game/world/lod_mesh.h"
#include "tests/support/game_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;
using game::data::IO;
using game::world::CarparkWorldLod;
using game::world::LodControl;
using game::world::LodMesh;
using game::world::LodStages;
using Area = LodControl::AreaData;

// Places one or more controllers, moves the actor through IO and reads the stage that the next
// frame picks.
class LodTest : public parking::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    near_ = engine::render::MeshBuilder::box();
    medium_ = engine::render::MeshBuilder::sphere(0.5f, 8, 6);
    // The actor's position is held by IO and not by an object in the scene, so it is set to the
    // origin explicitly.
    IO::setActorPosition({});
  }
  // A controller with its own mesh (near and medium versions, no far one) and these areas.
  LodControl& controller(std::vector<Area> areas, bool rectangular = true) {
    GameObject* go = GameObject::create("Block");
    // The object stays inactive while it is filled, because a controller that wakes without areas
    // or meshes removes itself.
    go->setActive(false);
    go->addComponent<MeshFilter>();
    go->addComponent<MeshRenderer>();
    auto* mesh = go->addComponent<LodMesh>();
    mesh->Near = near_;
    mesh->Middel = medium_;
    auto* lod = go->addComponent<LodControl>();
    lod->Areas = std::move(areas);
    lod->Rectangular = rectangular;
    go->setActive(true);
    return *lod;
  }
  // The actor is moved before the step, since the stage is judged during the frame; one frame is
  // enough for lastState to change.
  LodStages stageAt(LodControl& lod, Vector3 actor) {
    IO::setActorPosition(actor);
    step();
    return lod.lastState;
  }
  std::shared_ptr<engine::core::Mesh> near_, medium_;
};

// A rectangle's size is its full width and depth, so {10, 4} reaches to x 5 and z 2, edge
// included. A circle takes its radius from the first number: around (2, 2) with radius 3, the
// point (4, 4) is 2.83 away and inside, (4.2, 4.2) is 3.11 away and outside. Height 0 sets no
// condition, a negative one asks the actor to be low and a positive one high. Both limits lie a
// little above the number given: between 2.2 and 2.25 for 2, between -2.8 and -2.7 for -3.
TEST_F(LodTest, StageByAreaAndHeight) {
  struct Case {
    const char* what;
    std::vector<Area> areas;
    bool rectangular;
    Vector3 actor;
    LodStages stage;
  };
  const Area rect{LodStages::Near, {0, 0}, {10, 4}, 0.0f};
  const Case cases[] = {
      {"on the rectangle's corner", {rect}, true, {5, 1, 2}, LodStages::Near},
      {"just beyond its side", {rect}, true, {5.01f, 1, 0}, LodStages::Far},
      {"inside a circle", {{LodStages::Medium, {2, 2}, {3, 0}, 0.0f}}, false, {4, 0, 4}, LodStages::Medium},
      {"outside it", {{LodStages::Medium, {2, 2}, {3, 0}, 0.0f}}, false, {4.2f, 0, 4.2f}, LodStages::Far},
      {"below a depth of -3", {{LodStages::Near, {0, 0}, {10, 4}, -3.0f}}, true, {0, -2.8f, 0}, LodStages::Near},
      {"not low enough", {{LodStages::Near, {0, 0}, {10, 4}, -3.0f}}, true, {0, -2.7f, 0}, LodStages::Far},
      {"above a height of 2", {{LodStages::Near, {0, 0}, {10, 4}, 2.0f}}, true, {0, 2.25f, 0}, LodStages::Near},
      {"not high enough", {{LodStages::Near, {0, 0}, {10, 4}, 2.0f}}, true, {0, 2.2f, 0}, LodStages::Far},
      {"two overlapping areas: the first listed wins",
       {{LodStages::Medium, {0, 0}, {10, 10}, 0.0f}, {LodStages::Near, {0, 0}, {4, 4}, 0.0f}}, true, {1, 0, 1},
       LodStages::Medium},
      {"the second area where only it holds the actor",
       {{LodStages::Medium, {0, 0}, {2, 2}, 0.0f}, {LodStages::Near, {5, 0}, {4, 4}, 0.0f}}, true, {5, 0, 1},
       LodStages::Near},
      {"a height condition passes over the first area",
       {{LodStages::Medium, {0, 0}, {10, 10}, 2.0f}, {LodStages::Near, {0, 0}, {10, 10}, 0.0f}}, true, {0, 0, 0},
       LodStages::Near},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // The position is put back before the controller exists, so the previous case's actor cannot
    // influence its first stage.
    IO::setActorPosition({});
    LodControl& lod = controller(c.areas, c.rectangular);
    EXPECT_EQ(stageAt(lod, c.actor), c.stage);
  }
}

// A car's area goes with it: from its first frame, and along either axis of the ground.
TEST_F(LodTest, AMovingAreaFollowsItsObject) {
  const Vector3 starts[] = {{30, 0, 0}, {0, 0, 30}};
  for (const Vector3& start : starts) {
    restart();
    LodControl& lod = controller({{LodStages::Near, {0, 0}, {5, 0}, 0.0f}}, false);
    lod.DynamicOrigin = true;
    lod.transform().setPosition(start);
    // The actor is 3 m from the object but 33 m, or about 30 m, from the centre written in the
    // area. Near therefore proves that the area already sits at the object in its first frame.
    EXPECT_EQ(stageAt(lod, start + Vector3{3, 0, 0}), LodStages::Near) << "the first frame";
    // The loop variable hides the fixture's step() inside this body; frames are run through
    // stageAt().
    for (const Vector3& step : {Vector3{20, 0, 0}, Vector3{0, 0, 20}}) {
      lod.transform().setPosition(lod.transform().position() + step);
      const Vector3 now = lod.transform().position();
      // This frame only lets the area catch up. Without it the next check would be judged against
      // the place the object left, 20 m back.
      stageAt(lod, now);  // the area moves after the frame's judgement
      EXPECT_EQ(stageAt(lod, now + Vector3{0, 0, 3}), LodStages::Near) << "moved by " << step.x << ", " << step.z;
      EXPECT_EQ(stageAt(lod, now + Vector3{0, 0, 8}), LodStages::Far);
    }
  }
}

TEST_F(LodTest, ModeFollowsTheAreasAndStagesSwapTheMeshes) {
  LodControl& lod = controller({{LodStages::Near, {0, 0}, {4, 4}, 0.0f}, {LodStages::Medium, {0, 0}, {20, 20}, -1.0f}}, false);
  auto* filter = lod.getComponent<MeshFilter>();
  auto* renderer = lod.getComponent<MeshRenderer>();
  EXPECT_EQ(stageAt(lod, {1, 0, 1}), LodStages::Near);
  // The mode combines three facts about the set-up: circles, more than one area, and at least one
  // area with a height condition.
  EXPECT_EQ(lod.controlMode, LodControl::controlModeData::CircMulti25D);
  EXPECT_EQ(filter->mesh, near_);
  EXPECT_TRUE(renderer->enabled());
  // At 8 m the actor is outside the first circle of 4 and inside the second of 20, and -2 meets
  // that area's height of -1.
  EXPECT_EQ(stageAt(lod, {8, -2, 0}), LodStages::Medium);
  EXPECT_EQ(filter->mesh, medium_);
  // Far has no mesh: the object hides.
  EXPECT_EQ(stageAt(lod, {30, 0, 0}), LodStages::Far);
  EXPECT_EQ(filter->mesh, nullptr);
  EXPECT_FALSE(renderer->enabled());
  // The stage is applied only when it changes.
  renderer->setEnabled(true);
  step();
  EXPECT_TRUE(renderer->enabled());
}

TEST_F(LodTest, WithoutAreasOrMeshesTheControllerRemovesItself) {
  GameObject* empty = GameObject::create("NoAreas");
  empty->addComponent<LodMesh>();
  empty->addComponent<LodControl>();
  GameObject* bare = GameObject::create("NoMeshes");
  // The areas are filled in before this object wakes, which leaves the missing LodMesh as the only
  // reason for removal.
  bare->setActive(false);
  bare->addComponent<LodControl>()->Areas = {{LodStages::Near, {0, 0}, {4, 4}, 0.0f}};
  bare->setActive(true);
  step(2);
  EXPECT_EQ(empty->getComponent<LodControl>(), nullptr);
  EXPECT_EQ(bare->getComponent<LodControl>(), nullptr);
}

TEST_F(LodTest, TriggerStageHidesInheritorsAndForcesChildControllersUntilLeft) {
  // The child's own area reaches 50 m each way and holds the actor at both positions used below.
  // Left to itself it would be Near, so a Cull can come only from the parent.
  LodControl& child = controller({{LodStages::Near, {0, 0}, {100, 100}, 0.0f}});
  GameObject* decal = GameObject::create("Decal");
  auto* decalRenderer = decal->addComponent<MeshRenderer>();
  LodControl& parent = controller({{LodStages::Near, {0, 0}, {4, 4}, 0.0f}});
  parent.Inheritors.ElementsR = {decalRenderer};
  parent.Inheritors.ElementsC = {&child};
  // The lists are filled after controller() has activated the parent, so inheriting is switched on
  // here along with them.
  parent.inheriting = true;

  EXPECT_EQ(stageAt(parent, {0, 0, 0}), LodStages::Near);
  EXPECT_TRUE(parent.Inheritors.triggered);
  EXPECT_FALSE(decalRenderer->enabled());
  EXPECT_TRUE(child.isEnforced);
  EXPECT_EQ(child.lastState, LodStages::Cull);
  EXPECT_FALSE(child.getComponent<MeshRenderer>()->enabled());

  // Leaving the trigger stage shows the renderers again and lets the child decide by itself.
  EXPECT_EQ(stageAt(parent, {10, 0, 0}), LodStages::Far);
  EXPECT_FALSE(parent.Inheritors.triggered);
  EXPECT_TRUE(decalRenderer->enabled());
  EXPECT_FALSE(child.isEnforced);
  // Releasing the child only clears isEnforced; it needs a frame of its own to pick its stage
  // again.
  step();
  EXPECT_EQ(child.lastState, LodStages::Near);
  EXPECT_TRUE(child.getComponent<MeshRenderer>()->enabled());

  // A destroyed inheritor renderer turns the mechanism off for good.
  engine::core::destroy(decal);
  // The actor is still outside the parent's area here; the next call brings it back to the trigger
  // stage, now with a dead renderer in the list.
  step();
  stageAt(parent, {0, 0, 0});
  EXPECT_FALSE(parent.inheriting);
  EXPECT_FALSE(child.isEnforced);
}

// SwitchTo() is called directly, with no LodControl on the object. The extra renderer is listed
// before the object wakes, and cullAdditionals is expected to be set by then.
TEST_F(LodTest, MeshSwitchesItsAdditionalRenderersWithIt) {
  GameObject* extra = GameObject::create("Extra");
  auto* extraRenderer = extra->addComponent<MeshRenderer>();
  GameObject* go = GameObject::create("Block");
  go->setActive(false);
  go->addComponent<MeshFilter>();
  go->addComponent<MeshRenderer>();
  auto* mesh = go->addComponent<LodMesh>();
  mesh->Near = near_;
  mesh->CullAlso = {extraRenderer};
  go->setActive(true);
  ASSERT_TRUE(mesh->cullAdditionals);
  mesh->SwitchTo(LodStages::Cull);
  EXPECT_FALSE(extraRenderer->enabled());
  mesh->SwitchTo(LodStages::Near);
  EXPECT_TRUE(extraRenderer->enabled());
  // Undefined leaves the renderer as the Near stage before it had set it: enabled.
  mesh->SwitchTo(LodStages::Undefined);
  EXPECT_TRUE(go->getComponent<MeshRenderer>()->enabled());
  engine::core::destroy(extra);
  step();
  // With the extra renderer destroyed, the switch must not touch it; the mesh clears
  // cullAdditionals instead.
  mesh->SwitchTo(LodStages::Cull);
  EXPECT_FALSE(mesh->cullAdditionals);
}

// The car park's four storey objects, each with a child, and the player car's shadow object.
class CarparkWorldLodTest : public parking::testing::GameFixture {
 protected:
  GameObject* storey(const std::string& name) {
    GameObject* go = GameObject::create(name);
    GameObject* part = GameObject::create(name + "_part");
    part->transform().setParent(&go->transform(), false);
    storeys_[name] = go;
    return go;
  }
  // Reads the active flag of the storey and of its child, and fails the test if only one of them
  // was switched.
  bool shown(const std::string& name) {
    GameObject* go = storeys_.at(name);
    GameObject* part = &go->transform().children().at(0)->gameObject();
    EXPECT_EQ(go->activeSelf(), part->activeSelf()) << name << ": the whole storey switches";
    return go->activeSelf();
  }
  std::map<std::string, GameObject*> storeys_;
};

TEST_F(CarparkWorldLodTest, StoreysFollowTheCarDownTheRamp) {
  auto* lod = GameObject::create("_lod")->addComponent<CarparkWorldLod>();
  lod->Upper = storey("Upper");
  lod->TunnelUpper = storey("TunnelUpper");
  lod->TunnelLower = storey("TunnelLower");
  lod->Lower = storey("Lower");
  step(3);
  EXPECT_TRUE(lod->lookingForActor);
  EXPECT_FALSE(lod->actorConnected);
  EXPECT_TRUE(shown("Upper")) << "nothing changes before the car is there";

  GameObject* player = GameObject::create("Player");
  GameObject* car = GameObject::create("Car");
  car->transform().setParent(&player->transform(), false);
  // The shadow has no offset from the car, so both are at the same height.
  GameObject* shadow = GameObject::create("shadow");
  shadow->transform().setParent(&car->transform(), false);
  car->transform().setPosition({0, 0.5f, 0});
  step(2);
  // Stops the test here if the car was not found, as no storey would follow it in the cases below.
  ASSERT_TRUE(lod->actorConnected);

  struct Case {
    float height;
    bool upper, tunnelUpper, tunnelLower, lower;
  };
  // The cases run in one scene without a restart, and their order matters: a height outside the
  // bands keeps whatever the case before it left. The last one jumps from -9 to 1, so the lower
  // storeys must go without passing through the tunnel.
  const Case cases[] = {
      {0.5f, true, true, false, false},   // the upper deck
      {-0.2f, true, true, false, false},  // between the bands: as before
      {-1.0f, true, true, true, false},   // in the tunnel
      {-4.5f, true, true, true, false},   // on the band's edge: as before
      {-5.0f, false, false, true, true},  // the lower deck
      {-9.0f, false, false, true, true},  // below every band: as before
      {1.0f, true, true, false, false},   // back up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    car->transform().setPosition({0, c.height, 0});
    step();
    EXPECT_FLOAT_EQ(lod->aHeight, c.height);
    EXPECT_EQ(shown("Upper"), c.upper);
    EXPECT_EQ(shown("TunnelUpper"), c.tunnelUpper);
    EXPECT_EQ(shown("TunnelLower"), c.tunnelLower);
    EXPECT_EQ(shown("Lower"), c.lower);
  }
}

}  // namespace
