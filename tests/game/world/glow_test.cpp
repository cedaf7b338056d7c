/*
 * Runs two kinds of glow sprite, CarGlow and SceneGlow, in a small world at a fixed frame time and
 * reads back their intensity, tint, scale and rotation. A test builds its sprite with sprite(),
 * places the camera with view() and lets frames() pass before it looks at the result. Where a test
 * calls setLit(), it runs a few frames first, because the camera is found only at the end of a
 * frame. The fixture's renderer belongs to the sprite built last, and its material is shared by
 * the sprites of a test, so tint() reports on the latest sprite only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/world/car_glow.h"
#include "game/world/scene_glow.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Quaternion;
using engine::core::Vector3;
using game::world::CarGlow;
using game::world::SceneGlow;
using Disable = CarGlow::AutoDisablingParam::DisablingType;
using Change = CarGlow::IntensityParam::ChangeType;

constexpr float kFrame = 0.02f;  // 50 frames a second

class GlowTest : public parking::testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameObject* cam = GameObject::create("cam");
    camera = cam->addComponent<engine::render::Camera>();
    material = std::make_shared<engine::render::Material>(engine::render::ShaderKind::AdditiveGlow);
  }

  // A sprite under a car that faces +z; the light at rest shines forward.
  template <class Glow>
  Glow* sprite(Vector3 at = {0, 1, 0}) {
    // The glow hangs under a car because CarGlow puts its reference point under the sprite's
    // parent. The renderer and its material are in place before the glow component is added.
    GameObject* car = GameObject::create("Car");
    GameObject* go = GameObject::create("Glow");
    go->transform().setParent(&car->transform(), false);
    go->transform().setLocalPosition(at);
    renderer = go->addComponent<engine::render::MeshRenderer>();
    renderer->setSharedMaterial(material);
    return go->addComponent<Glow>();
  }
  // The camera `distance` metres in front of the light, its yaw `yaw` degrees.
  void view(float yaw, float distance = 5.0f, Vector3 light = {0, 1, 0}) {
    // The camera stands on the +z side of the light, so yaw 180 looks straight back at it and yaw
    // 0 looks away. The light position must match the sprite's for the distance to hold.
    camera->transform().setPositionAndRotation(light + Vector3(0, 0, distance), Quaternion::euler(0, yaw, 0));
  }
  void frames(int n) { step(n, kFrame); }
  Color tint() const { return renderer->sharedMaterial()->getColor("_TintColor"); }

  engine::render::Camera* camera = nullptr;
  engine::render::MeshRenderer* renderer = nullptr;
  std::shared_ptr<engine::render::Material> material;
};

TEST_F(GlowTest, TheReferencePointSitsBesideTheSpriteLookingBackwards) {
  auto* glow = sprite<CarGlow>();
  ASSERT_TRUE(glow->refPoint);
  EXPECT_EQ(glow->refPoint->gameObject().name().rfind("refPoint", 0), 0u);
  EXPECT_EQ(glow->refPoint->parent(), glow->transform().parent());
  EXPECT_EQ(glow->refPoint->position(), glow->transform().position());
  EXPECT_NEAR(glow->refPoint->eulerAngles().y, 180.0f, 1e-3f);
}

// The angle that counts is the yaw's difference from 180. Instant is fully on at 59.5 degrees off
// and dark at 60.5. The Delta figures fit a straight fall to zero at 60 degrees: 225 is 45 off,
// and 1 - 45/60 = 0.25.
TEST_F(GlowTest, ACarGlowShowsOnlyWhileTheLightPointsAtTheCamera) {
  struct Case { Disable type; float yaw; float intensity; bool visible; };
  for (Case k : {Case{Disable::Instant, 225.0f, 1.0f, true}, {Disable::Instant, 240.5f, 0.0f, false}, {Disable::Instant, 239.5f, 1.0f, true},
                 {Disable::Instant, 300.0f, 0.0f, false}, {Disable::Delta, 225.0f, 0.25f, true},
                 {Disable::Delta, 180.0f, 1.0f, true}, {Disable::Delta, 270.0f, 0.0f, false}}) {
    auto* glow = sprite<CarGlow>();
    glow->AutoDisabling.DisableType = k.type;
    view(k.yaw);
    frames(3);  // the camera is found at the end of a frame
    glow->setLit(true);
    frames(2);
    EXPECT_NEAR(glow->Intensity.current, k.intensity, 1e-4f) << k.yaw;
    EXPECT_EQ(renderer->enabled(), k.visible) << k.yaw;
    EXPECT_NEAR(tint().r, k.intensity, 1e-4f);
    // Alpha stays 0 at every intensity, so the brightness is carried by the colour channels alone.
    EXPECT_EQ(tint().a, 0.0f);
    // The sprite takes over the camera's rotation, in the cases where it is hidden too.
    EXPECT_NEAR(Quaternion::angle(glow->transform().rotation(), camera->transform().rotation()), 0.0f, 0.01f);
    // The car is the sprite's parent, so the whole group goes, and a frame passes before the next
    // case builds its own.
    engine::core::destroy(&glow->transform().parent()->gameObject());
    frames(1);
  }
}

TEST_F(GlowTest, FadingClosesAShareOfTheGapEachFrameAndSnapsAtTheEnds) {
  auto* glow = sprite<CarGlow>();
  glow->AutoDisabling.DisableType = Disable::Fade;
  glow->Intensity.changeType = Change::Fade;
  view(180.0f);
  frames(3);
  // Although the camera looks straight at the light, the glow stays dark until setLit(true); the
  // fade below therefore starts from exactly 0.
  ASSERT_FALSE(glow->AutoDisabling.autoActiveState);
  ASSERT_FLOAT_EQ(glow->Intensity.current, 0.0f);
  glow->setLit(true);
  frames(1);
  EXPECT_NEAR(glow->Intensity.current, 0.04f, 1e-5f);
  frames(1);
  // The second frame closes 4% of what is left: 0.04 + 0.96 * 0.04 = 0.0784.
  EXPECT_NEAR(glow->Intensity.current, 0.04f + 0.96f * 0.04f, 1e-5f);
  int n = 2;
  // The limit of 400 frames ends the loop if the glow never reaches 1; the check after it then
  // fails instead of the test hanging.
  while (glow->Intensity.current < 1.0f && n < 400) {
    float before = glow->Intensity.current;
    frames(1);
    ++n;
    if (glow->Intensity.current < 1.0f) {
      EXPECT_NEAR(glow->Intensity.current, before + (1 - before) * 0.04f, 1e-5f);
    }
  }
  EXPECT_FLOAT_EQ(glow->Intensity.current, 1.0f);
  // After n frames the curve alone would stand at 1 - 0.96^n. Requiring more than 0.99 means n is
  // at least 113, so the jump to 1 may come only over the last hundredth.
  EXPECT_GT(1.0f - std::pow(0.96f, static_cast<float>(n)), 0.99f);
  // Turned away, it fades out to nothing.
  view(300.0f);
  // At the same 4% a frame, 300 frames would still leave about 5e-6, which the comparison with 0
  // does not accept; the fade has to snap to zero.
  frames(300);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.0f);
  EXPECT_FALSE(renderer->enabled());
}

// DisableType keeps its default here. The camera looks 120 degrees away from the light and
// setLit(false) is called, yet the intensity stays at its initial 0.7.
TEST_F(GlowTest, AGlowThatNeverDisablesKeepsItsIntensityAndStillTurnsWithTheCamera) {
  auto* glow = sprite<CarGlow>();
  glow->Intensity.initial = 0.7f;
  view(300.0f);
  frames(3);
  glow->setLit(false);
  frames(2);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.7f);
  EXPECT_TRUE(renderer->enabled());
  EXPECT_NEAR(tint().g, 0.7f, 1e-5f);
  EXPECT_NEAR(Quaternion::angle(glow->transform().rotation(), camera->transform().rotation()), 0.0f, 0.01f);
}

// The factor runs linearly from 0.3 at 1 m to 2 at 6 m and is held outside that range: at 3.5 m it
// is 0.3 + 0.5 * 1.7 = 1.15. The expected initial intensity fits 1 - d/6 with d held to 1..6 and a
// floor of 0.3, so 3.5 m gives 0.41667.
TEST_F(GlowTest, ZoomGrowsTheSpriteWithDistanceAndCanDimItUpClose) {
  struct Case { float distance; float factor; float initial; };
  for (Case k : {Case{0.5f, 0.3f, 0.83333f}, {1.0f, 0.3f, 0.83333f}, {3.5f, 1.15f, 0.41667f}, {6.0f, 2.0f, 0.3f},
                 {20.0f, 2.0f, 0.3f}}) {
    auto* glow = sprite<CarGlow>();
    // The scale is set before the first frame runs; the expected sizes are multiples of it, not of
    // the default scale.
    glow->transform().setLocalScale({0.4f, 0.2f, 1.0f});
    glow->AutoDisabling.DisableType = Disable::Instant;
    glow->Zoom.enable = true;
    glow->Zoom.lowerIntensity = true;
    view(180.0f, k.distance);
    frames(3);
    EXPECT_NEAR(glow->staticZoomFac, k.factor, 1e-4f) << k.distance;
    EXPECT_NEAR(glow->transform().localScale().x, 0.4f * k.factor, 1e-4f);
    EXPECT_NEAR(glow->transform().localScale().y, 0.2f * k.factor, 1e-4f);
    EXPECT_NEAR(glow->Intensity.initial, k.initial, 1e-4f);
    engine::core::destroy(&glow->transform().parent()->gameObject());
    frames(1);
  }
}

TEST_F(GlowTest, AnInstanceGlowTintsItsOwnMaterialOnly) {
  auto* glow = sprite<CarGlow>();
  glow->handleAs = CarGlow::HandlingType::Instance;
  glow->color = Color(1.0f, 0.5f, 0.0f);
  glow->AutoDisabling.DisableType = Disable::Instant;
  view(180.0f);
  frames(2);
  glow->setLit(true);
  frames(2);
  // In Instance mode the glow's material must be a different object from the fixture's, or tinting
  // one light would tint every sprite that shares it.
  ASSERT_NE(glow->material, material);
  EXPECT_EQ(glow->material->getColor("_TintColor"), Color(1.0f, 0.5f, 0.0f, 0.0f));
  EXPECT_EQ(material->getColor("_TintColor"), Color::white());  // never set
}

class SceneGlowTest : public GlowTest {
 protected:
  SceneGlow* lamp(SceneGlow::DisableTypeCollection type) {
    auto* glow = sprite<SceneGlow>();
    glow->DisableType = type;
    glow->Intensity.changeType = Change::Fade;
    return glow;
  }
};

TEST_F(SceneGlowTest, AWallBetweenLampAndCameraFadesItOutAndAFreeViewBack) {
  auto* glow = lamp(SceneGlow::DisableTypeCollection::Fade);
  view(180.0f, 10.0f);
  frames(100);
  EXPECT_TRUE(glow->autoActiveState);
  EXPECT_GT(glow->Intensity.current, 0.99f);
  GameObject* wall = GameObject::create("Wall");
  wall->transform().setPosition({0, 1, 5});
  // The wall stands halfway between the lamp at z 0 and the camera at z 10, at the same height, so
  // it cuts the straight line between them.
  wall->addComponent<engine::physics::BoxCollider>()->setSize({4, 4, 0.2f});
  frames(300);
  EXPECT_FALSE(glow->autoActiveState);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.0f);
  EXPECT_FALSE(renderer->enabled());
  engine::core::destroy(wall);
  frames(300);
  EXPECT_TRUE(glow->autoActiveState);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 1.0f);
  // Out of range it goes dark as well; the sprite faces the camera all along.
  glow->visibilityRange = 8.0f;
  frames(300);
  EXPECT_FALSE(glow->autoActiveState);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.0f);
  // A lamp points its forward axis at the camera, here +z, whereas a CarGlow copies the camera's
  // rotation and so would point along -z.
  Vector3 towards = (camera->transform().position() - glow->transform().position()).normalized();
  EXPECT_NEAR(Vector3::dot(glow->transform().forward(), towards), 1.0f, 1e-4f);
}

// The switch works through visibilityRange: off sets it to 0.01, which the camera at 10 m is
// beyond, and on sets it to 200. A range written by hand does not survive a toggle.
TEST_F(SceneGlowTest, AnAnimationSwitchedOffLampCountsAsOutOfRange) {
  auto* glow = lamp(SceneGlow::DisableTypeCollection::Instant);
  glow->Intensity.changeType = Change::Instant;
  glow->AnimControlled = true;
  glow->animSwitchOnOff = true;
  view(180.0f, 10.0f);
  frames(5);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 1.0f);
  glow->animSwitchOnOff = false;
  frames(200);
  EXPECT_FLOAT_EQ(glow->visibilityRange, 0.01f);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.0f);
  glow->animSwitchOnOff = true;
  frames(5);
  EXPECT_FLOAT_EQ(glow->visibilityRange, 200.0f);
  EXPECT_TRUE(glow->autoActiveState);
}

// The intensity is at 0.6 after ten frames although changeType is Fade, and the rotation remains
// the identity, unlike a CarGlow that never disables, which still turns.
TEST_F(SceneGlowTest, ALampThatNeverDisablesNeitherFadesNorTurns) {
  auto* glow = lamp(SceneGlow::DisableTypeCollection::Never);
  glow->Intensity.initial = 0.6f;
  view(90.0f, 3.0f);
  frames(10);
  EXPECT_FLOAT_EQ(glow->Intensity.current, 0.6f);
  EXPECT_EQ(glow->transform().rotation(), Quaternion());
  EXPECT_TRUE(renderer->enabled());
}

}  // namespace
