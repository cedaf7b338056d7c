/*
 * Runs a particle system in fixed time steps and checks how many particles it holds and how they
 * move and change. Most tests call simulate() directly, so that time is exact, and one lets world
 * frames drive the component. The fixture creates one emitter for each test and sets the quality
 * level, which is global state that also limits the particle count.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::core::GameObject;
using engine::render::ParticleSystem;
using engine::render::QualitySettings;

class ParticleSystemTest : public parking::testing::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    QualitySettings::setLevel(3);
    GameObject* go = GameObject::create("smoke");
    go->transform().setPosition({0, 1, 0});
    ps = go->addComponent<ParticleSystem>();
    // Far longer than the simulated times, so that no particle dies unless a test shortens the
    // lifetime.
    ps->startLifetime = 100.0f;
  }
  void TearDown() override {
    // The level is static and would otherwise carry over from the quality test into later ones.
    QualitySettings::setLevel(3);
    WorldFixture::TearDown();
  }
  void simulate(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest step count. Without it a quotient such as 0.6 / 0.05 could
    // land just under 12 and lose a step.
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) ps->simulate(dt);
  }
  ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRate) {
  struct Case {
    float rate, seconds, dt;
    int expected;
  };
  // The rates include steps that emit fractions: 7 per second at 0.5 s is 3.5 a step. The
  // remainder has to be carried over to reach 21 in six steps; dropping it would give 18.
  for (const Case& c : {Case{10, 1, 0.1f, 10}, Case{25, 2, 0.02f, 50}, Case{7, 3, 0.5f, 21}, Case{0, 2, 0.1f, 0}}) {
    ps->clear();
    ps->emissionRate = c.rate;
    simulate(c.seconds, c.dt);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.rate << " per second for " << c.seconds << " s";
  }
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAndFramesDriveIt) {
  EXPECT_TRUE(ps->isPlaying());
  ps->emissionRate = 30.0f;
  step(60);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, EmissionOffOrStoppedEmitsNothingAndParticlesDieOut) {
  ps->startLifetime = 1.0f;
  ps->emissionRate = 20.0f;
  simulate(0.5f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->enableEmission = false;
  EXPECT_FALSE(ps->isEmitting());
  simulate(0.5f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10) << "no new particles, and none is a second old yet";
  // 1.6 s have passed since the start. The youngest particles were born at about 0.5 s, so even
  // they are now past their one second.
  simulate(0.6f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->enableEmission = true;
  simulate(0.5f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10) << "no burst for the time emission was off";
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  simulate(0.2f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->play();
  // 0.1 s at 20 per second adds 2 to the 10 that are still alive; the oldest of those is only
  // about 0.8 s old.
  simulate(0.1f, 0.05f);
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, ParticlesFlyFallGrowAndFade) {
  ps->emissionRate = 0.0f;
  ps->startSpeed = 0.0f;
  ps->gravityModifier = 1.0f;
  ps->startLifetime = 2.0f;
  ps->endSize = 3.0f;
  ps->endColor = {1, 1, 1, 0};
  ps->emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_FLOAT_EQ(ps->particles()[0].position.y, 1.0f);
  simulate(1.0f, 0.01f);
  const auto& p = ps->particles()[0];
  // Falling for one second covers 0.5 * 9.81 = 4.905. The wide tolerance leaves room for the error
  // of stepwise integration. Size and alpha are read at half of the 2 s lifetime, so they stand
  // midway between start and end: 2 between 1 and 3, and 0.5 between 1 and 0.
  EXPECT_NEAR(p.position.y, 1.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(p.size, 2.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);

  ps->clear();
  ps->startSpeed = 4.0f;
  ps->gravityModifier = 0.0f;
  // With no spread the particle leaves exactly along forward, so the whole speed shows up in one
  // axis.
  ps->shapeAngle = 0.0f;
  ps->transform().setEulerAngles({-90, 0, 0});  // forward points up
  ps->emit(1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, 4.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, LowerQualityKeepsFewerParticles) {
  ps->maxParticles = 20;
  ps->emit(100);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->clear();
  // The lowest level halves the limit, so of 100 requested particles 10 are kept instead of 20.
  // Level 9 further down is clamped to 3.
  QualitySettings::setLevel(0);
  ps->emit(100);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_EQ(QualitySettings::names()[0], "Low");
  QualitySettings::setLevel(9);
  EXPECT_EQ(QualitySettings::level(), 3);
}

}  // namespace
