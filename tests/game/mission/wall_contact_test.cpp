// Lives against the walls of the generated car park with the real car: leaning on a wall costs
// one life however long the car pushes, and only a new impact costs another.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/mission/life_lost_cue.h"
#include "mission_fixture.h"

namespace {

using engine::core::GameObject;
using engine::core::Vector3;
using engine::input::Input;
using engine::input::KeyCode;

class WallContactTest : public parking::testing::MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    select(1, 0, 1, 1);
    loadCarpark();
    runCountdown();
  }
  engine::physics::Rigidbody& body() { return *GameObject::find("Player/Car")->getComponent<engine::physics::Rigidbody>(); }

  // The lower deck's south wall has its face at z = -18.
  static constexpr Vector3 kBeforeSouthWall{0.0f, 0.0f, -14.5f};
};

TEST_F(WallContactTest, PushingIntoAWallForTenSecondsCostsOneLifeAndANewHitAnother) {
  const int lives = level().lives;
  placeCar(kBeforeSouthWall, 180.0f);
  runFor(0.5f);
  Input::injectKey(KeyCode::UpArrow, true);
  runFor(10.0f);
  Input::injectKey(KeyCode::UpArrow, false);
  EXPECT_LT(body().position().z, -15.0f) << "the car never reached the wall";
  EXPECT_EQ(level().lives, lives - 1);
  runFor(1.0f);
  EXPECT_EQ(level().lives, lives - 1) << "resting against the wall";

  // Backed off and driven in again at 20 km/h.
  placeCar(kBeforeSouthWall, 180.0f);
  runFor(1.0f);
  EXPECT_EQ(level().lives, lives - 1);
  body().setVelocity({0.0f, 0.0f, -5.5f});
  auto* cue = GameObject::find("HUD/LifeLostCue")->getComponent<game::mission::LifeLostCue>();
  ASSERT_NE(cue, nullptr);
  EXPECT_FALSE(cue->flash()->enabled());
  for (int i = 0; i < 120 && level().lives == lives - 1; ++i) step();
  EXPECT_EQ(level().lives, lives - 2);
  // The cue of the lost life: the flash at once, the "-1" still up after half a second.
  step();
  EXPECT_TRUE(cue->flash()->enabled());
  EXPECT_GT(cue->flash()->color.a, 0.3f);
  EXPECT_TRUE(cue->minusOne()->enabled());
  EXPECT_EQ(cue->minusOne()->text, "-1");
  runFor(0.5f);
  EXPECT_FALSE(cue->flash()->enabled());
  EXPECT_TRUE(cue->minusOne()->enabled());
  runFor(1.0f);
  EXPECT_FALSE(cue->minusOne()->enabled());
  EXPECT_EQ(level().lives, lives - 2);
}

}  // namespace
