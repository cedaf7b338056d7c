/*
 * Checks how animation clips drive the properties of objects: transforms, material colours,
 * registered fields, setters and active flags. A clip holds tracks of timed keys, an Animation
 * component plays it, and the values are read back from the objects it changed. Many tests call
 * advance() with exact times, while others run whole frames to include the frame clock. The
 * component types and the extra colour setter are registered once for the suite, and the fixture
 * builds a fresh animated object for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace engine::render;
using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector3;

// Stands for a screen element: a tint reached through its registered field, and a colour with a
// side effect reached through a setter added to the bindings.
class Tinted : public engine::core::Component {
 public:
  // The four members record two routes: color and lit are written directly as fields, while shown
  // changes only through the setter, which also counts its calls in changes.
  Color color = Color::white();
  bool lit = false;
  Color shown = Color::white();
  int changes = 0;
};

// Over one second x runs from 0 to 10 and the tint's alpha from 1 to 0, so the expected values can
// be read off the clip time: at 0.25 s x is 2.5 and alpha 0.75. The empty path addresses the
// object that carries the Animation.
std::shared_ptr<AnimationClip> moveAndFade(const char* name, WrapMode mode) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->wrapMode = mode;
  clip->addTrack({"", "Transform", "localPosition", 3, false, {{0, {0, 0, 0, 0}}, {1, {10, 0, 0, 0}}}});
  clip->addTrack({"", "MeshRenderer", "material._TintColor", 4, false, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}});
  return clip;
}

class AnimationTest : public parking::testing::WorldFixture {
 protected:
  static void SetUpTestSuite() {
    engine::core::registerComponent<Tinted>("Tinted").field("color", &Tinted::color).field("lit", &Tinted::lit);
    AnimationBindings::addColor<Tinted>("Tinted", "shownColor", [](Tinted& t, const Color& c) {
      t.shown = c;
      ++t.changes;
    });
  }
  void SetUp() override {
    WorldFixture::SetUp();
    go = GameObject::create("animated");
    renderer = go->addComponent<MeshRenderer>();
    renderer->setSharedMaterial(shared);
    anim = go->addComponent<Animation>();
  }
  float x() const { return go->transform().localPosition().x; }
  // Reads whichever material the renderer holds now. Once a clip has written the tint this is the
  // renderer's own copy, no longer the one the fixture assigned.
  float alpha() { return renderer->sharedMaterial()->getColor("_TintColor").a; }

  std::shared_ptr<Material> shared = std::make_shared<Material>(ShaderKind::Transparent);
  GameObject* go = nullptr;
  MeshRenderer* renderer = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, ClipMovesTheTransformAndFadesTheRenderersOwnColour) {
  anim->addClip(moveAndFade("fade", WrapMode::Once));
  ASSERT_TRUE(anim->play("fade"));
  EXPECT_FLOAT_EQ(x(), 0.0f) << "the first frame applies at once";
  anim->advance(0.25f);
  EXPECT_NEAR(x(), 2.5f, 1e-4f);
  EXPECT_NEAR(alpha(), 0.75f, 1e-4f);
  EXPECT_NE(renderer->sharedMaterial(), shared) << "the colour goes to the renderer's own copy";
  EXPECT_FLOAT_EQ(shared->getColor("_TintColor").a, 1.0f);
}

struct WrapCase {
  WrapMode mode;
  float elapsed;
  float expectedX;
  bool playing;
};

TEST_F(AnimationTest, WrapModesAfterTheEnd) {
  // With a clip of one second, Loop at 1.25 s is back at 0.25 s and x = 2.5. PingPong at 1.25 s is
  // on its way back at 0.75 s, so x = 7.5, and at 2.25 s it runs forward again at 0.25 s. Once and
  // ClampForever both end at x = 10, but only ClampForever still counts as playing.
  const WrapCase cases[] = {
      {WrapMode::Once, 0.5f, 5.0f, true},     {WrapMode::Once, 1.0f, 10.0f, false},
      {WrapMode::Once, 3.0f, 10.0f, false},   {WrapMode::Loop, 1.25f, 2.5f, true},
      {WrapMode::Loop, 2.5f, 5.0f, true},     {WrapMode::PingPong, 1.25f, 7.5f, true},
      {WrapMode::PingPong, 2.25f, 2.5f, true}, {WrapMode::ClampForever, 4.0f, 10.0f, true},
      {WrapMode::Default, 1.5f, 10.0f, false},  // the player's default is Once
  };
  for (const WrapCase& c : cases) {
    // A clip that still plays is not rewound by play(), and all cases share one clip name. Without
    // the stop, a looping case could pass its time on to the next one.
    anim->stop();
    anim->addClip(moveAndFade("clip", c.mode));
    ASSERT_TRUE(anim->play("clip"));
    // Turns the elapsed time into quarter-second steps, rounded to the nearest: 1.25 s gives 5. A
    // quarter is exact in binary, so the steps add up to the clip's end without drift.
    for (int i = 0; i < static_cast<int>(c.elapsed / 0.25f + 0.5f); ++i) anim->advance(0.25f);
    EXPECT_NEAR(x(), c.expectedX, 1e-3f) << "mode " << static_cast<int>(c.mode) << " at " << c.elapsed;
    EXPECT_EQ(anim->isPlaying(), c.playing) << "mode " << static_cast<int>(c.mode) << " at " << c.elapsed;
    EXPECT_EQ(anim->isPlaying("clip"), c.playing);
  }
}

TEST_F(AnimationTest, FramesAdvanceItWithScaledTimeAndItsSpeed) {
  anim->clip = moveAndFade("run", WrapMode::Once);
  anim->wrapMode = WrapMode::Loop;  // the clip's own mode wins
  ASSERT_TRUE(anim->play());
  // Speed belongs to the clip's playing state, which is looked up by the clip's name.
  anim->state("run")->speed = 2.0f;
  step(15);  // 0.25 s at twice the speed
  EXPECT_NEAR(x(), 5.0f, 1e-3f);
  // 31 frames at double speed make about 1.03 s of clip time. One frame more than the exact 30
  // keeps rounding from leaving the clip just short of its end.
  step(16);
  EXPECT_NEAR(x(), 10.0f, 1e-3f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(anim->state("run")->time, 0.0f) << "an ended clip rewinds";
}

TEST_F(AnimationTest, PlayingAClipStopsTheOthersAndReplayingGoesOn) {
  auto in = moveAndFade("rank_star_in_hd", WrapMode::Once);
  auto idle = std::make_shared<AnimationClip>("rank_star_idle_hd");
  idle->wrapMode = WrapMode::Loop;
  // This clip drives only the scale. If x still reads 5 after it has run, the stopped clip has
  // neither gone on nor been reset.
  idle->addTrack({"", "Transform", "localScale", 3, false, {{0, {1, 1, 1, 0}}, {1, {2, 2, 2, 0}}}});
  anim->clips = {in, idle};
  EXPECT_EQ(anim->clipCount(), 2);
  EXPECT_EQ(anim->getClip("rank_star_idle_hd"), idle);
  anim->play("rank_star_in_hd");
  anim->advance(0.5f);
  anim->play("rank_star_in_hd");
  EXPECT_NEAR(x(), 5.0f, 1e-3f) << "playing a running clip does not rewind it";
  anim->play("rank_star_idle_hd");
  EXPECT_FALSE(anim->isPlaying("rank_star_in_hd"));
  EXPECT_TRUE(anim->isPlaying("rank_star_idle_hd"));
  anim->advance(0.5f);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(x(), 5.0f, 1e-3f) << "a stopped clip leaves its properties where they were";
}

TEST_F(AnimationTest, UnknownClipsAndTargetsAreHarmless) {
  engine::core::LogCapture log;
  EXPECT_FALSE(anim->play("missing"));
  EXPECT_TRUE(log.contains("no clip named 'missing'"));
  EXPECT_FALSE(anim->play()) << "no default clip";
  auto clip = std::make_shared<AnimationClip>("broken");
  // The two tracks without a target come first, so a player that gave up at the first unknown name
  // would never reach the third one.
  clip->addTrack({"NoSuchChild", "Transform", "localPosition", 3, false, {{0, {1, 1, 1, 0}}}});
  clip->addTrack({"", "NoSuchComponent", "color", 4, false, {{0, {1, 1, 1, 1}}}});
  clip->addTrack({"", "Transform", "localPosition", 3, false, {{0, {0, 7, 0, 0}}, {1, {0, 7, 0, 0}}}});
  anim->addClip(clip);
  ASSERT_TRUE(anim->play("broken"));
  EXPECT_FLOAT_EQ(go->transform().localPosition().y, 7.0f) << "the tracks that resolve still play";
}

TEST_F(AnimationTest, DrivesFieldsSettersFlagsAndChildren) {
  auto* tinted = go->addComponent<Tinted>();
  GameObject* child = GameObject::create("Light");
  // The child has to hang below the animated object under the name "Light", which the tracks use
  // as their path.
  child->transform().setParent(&go->transform());
  auto* childRenderer = child->addComponent<MeshRenderer>();
  auto clip = std::make_shared<AnimationClip>("blink");
  clip->addTrack({"", "Tinted", "color", 4, false, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}});
  // Flags do not blend between keys: lit holds its first value until 0.5 s and then switches off.
  // The colour track above it blends, so half a second gives equal red and blue.
  clip->addTrack({"", "Tinted", "lit", 1, true, {{0, {1, 0, 0, 0}}, {0.5f, {0, 0, 0, 0}}}});
  clip->addTrack({"", "Tinted", "shownColor", 4, false, {{0, {0, 0, 0, 0}}, {1, {1, 1, 1, 1}}}});
  clip->addTrack({"Light", "MeshRenderer", "enabled", 1, true, {{0, {0, 0, 0, 0}}, {0.5f, {1, 0, 0, 0}}}});
  clip->addTrack({"Light", "Transform", "localEulerAngles", 3, false, {{0, {0, 0, 0, 0}}, {1, {0, 90, 0, 0}}}});
  clip->addTrack({"Light", "GameObject", "active", 1, true, {{0, {1, 0, 0, 0}}, {0.9f, {0, 0, 0, 0}}}});
  anim->addClip(clip);
  anim->play("blink");
  EXPECT_TRUE(tinted->lit);
  EXPECT_FALSE(childRenderer->enabled());
  anim->advance(0.5f);
  EXPECT_NEAR(tinted->color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(tinted->color.b, 0.5f, 1e-4f);
  EXPECT_FALSE(tinted->lit);
  EXPECT_NEAR(tinted->shown.a, 0.5f, 1e-4f);
  // One call came from play(), which applies the first frame at once, and one from advance().
  EXPECT_EQ(tinted->changes, 2);
  EXPECT_TRUE(childRenderer->enabled());
  EXPECT_NEAR(child->transform().localEulerAngles().y, 45.0f, 1e-3f);
  // Brings the clip to 0.95 s, just past the key at 0.9 s that switches the child off.
  anim->advance(0.45f);
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenEnabled) {
  GameObject* other = GameObject::create("medal");
  // Deactivated before the component is added, so that the clip can be assigned first. Default
  // playback starts when the object becomes active, and by then the clip must be set.
  other->setActive(false);
  auto* a = other->addComponent<Animation>();
  a->clip = moveAndFade("hd_rank_gold", WrapMode::Loop);
  EXPECT_FALSE(a->isPlaying());
  other->setActive(true);
  EXPECT_TRUE(a->isPlaying("hd_rank_gold"));

  GameObject* manual = GameObject::create("manual");
  manual->setActive(false);
  auto* b = manual->addComponent<Animation>();
  b->clip = moveAndFade("x", WrapMode::Loop);
  // Changed while the object is still inactive; after activation the default clip would already be
  // running.
  b->playAutomatically = false;
  manual->setActive(true);
  EXPECT_FALSE(b->isPlaying());
}

}  // namespace
