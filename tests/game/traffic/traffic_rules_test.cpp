// The traffic's laws on their own: the speed and steering laws, the gear tasks, the paint choice
// and the siren's cycle.
#include <gtest/gtest.h>

#include "game/traffic/npc_car_controller.h"
#include "game/traffic/npc_simple_controller.h"
#include "game/traffic/npc_static_controller.h"
#include "game/traffic/police_siren.h"

namespace {

using game::traffic::NpcCarController;
using game::traffic::NpcSimpleController;
using game::traffic::NpcStaticController;
using game::traffic::PoliceSiren;

// Checks the rules that traffic cars and the siren are driven by as plain static calls, with no
// scene, fixture or frames. Each call gets its whole input as arguments, so the tests share no
// state and may run in any order. Most go through a table of inputs and expected results, and a
// failed row names its input.
TEST(TrafficSpeedLaw, ThrottleAndBrakeAroundTheLimit) {
  struct Case {
    float kmh, limit, throttle, brake;
  };
  // The rows fit a throttle of 1.3 - kmh / limit, kept between 0 and the cap of 0.8, and a brake
  // of kmh / limit - 1, not below 0. At 33 over 30 the ratio is 1.1, which gives 0.2 and 0.1.
  const Case cases[] = {
      {33.0f, 30.0f, 0.2f, 0.1f},  // over the limit: both act
      {15.0f, 30.0f, 0.8f, 0.0f},  // well under: capped by maxThrottle
      {39.0f, 30.0f, 0.0f, 0.3f},  // throttle reaches 0 only here
      {30.0f, 30.0f, 0.3f, 0.0f},
      {0.0f, 15.0f, 0.8f, 0.0f},
  };
  for (const Case& c : cases) {
    // Starts at -1, which no row expects, so an output left unwritten fails.
    float throttle = -1.0f, brake = -1.0f;
    NpcSimpleController::speedLaw(c.kmh, c.limit, 0.8f, throttle, brake);
    EXPECT_NEAR(throttle, c.throttle, 1e-4f) << c.kmh << " km/h";
    EXPECT_NEAR(brake, c.brake, 1e-4f) << c.kmh << " km/h";
  }
}

TEST(TrafficSteeringLaw, FullLockCloseHalfLockFurtherAndInvertedInReverse) {
  EXPECT_FLOAT_EQ(NpcSimpleController::steeringLaw(33.0f, 0.0f, 2), 1.0f);
  EXPECT_FLOAT_EQ(NpcSimpleController::steeringLaw(33.0f, 33.0f, 2), 0.5f);
  EXPECT_FLOAT_EQ(NpcSimpleController::steeringLaw(-90.0f, 1.0f, 3), -1.0f);
  // The inputs of the half lock row with gear 0, which is reverse: only the sign changes.
  EXPECT_FLOAT_EQ(NpcSimpleController::steeringLaw(33.0f, 33.0f, 0), -0.5f);
}

TEST(TrafficGearTasks, OneStepOfTheBoxPerTask) {
  using Task = NpcCarController::GearTask;
  struct Case {
    Task task;
    int gear, target;
  };
  // Gear 0 is reverse and 1 neutral. Drive climbs from 0 through 1 to 2 and keeps gear 4, Neutral
  // moves one gear towards 1 from either side, and Reverse goes from 2 straight to 0.
  const Case cases[] = {{Task::Automatic, 3, 3}, {Task::Drive, 0, 1}, {Task::Drive, 1, 2}, {Task::Drive, 4, 4},
                        {Task::Neutral, 0, 1},   {Task::Neutral, 4, 3}, {Task::Neutral, 1, 1}, {Task::Reverse, 2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(NpcCarController::targetGearFor(c.task, c.gear), c.target)
        << "task " << static_cast<int>(c.task) << " from gear " << c.gear;
  }
}

TEST(ParkedCarPaint, ByQualityAndMemory) {
  using Set = NpcStaticController::NpcColorCollection;
  struct Case {
    Set set;
    int quality;
    bool lowMemory;
    const char* texture;
    const char* material;
  };
  const Case cases[] = {
      {Set::SetC, 2, false, "Textures/npc_hi_col_c_x24", "Materials/NPC_high"},
      {Set::SetB, 3, false, "Textures/npc_hi_col_b_x24", "Materials/NPC_high"},
      {Set::SetB, 0, false, "Textures/npc_lo_col_b_x48", "Materials/NPC_low"},
      {Set::SetC, 1, false, "Textures/npc_lo_col_c_x48", "Materials/NPC_low"},
      {Set::SetC, 3, true, "Textures/npc_lo_col_a_x48", "Materials/NPC_low"},  // low memory: set A, low detail
      {Set::SetB, 7, false, "Textures/npc_lo_col_a_x48", "Materials/NPC_low"},  // unknown quality
  };
  for (const Case& c : cases) {
    auto paint = NpcStaticController::choosePaint(c.set, c.quality, c.lowMemory);
    EXPECT_EQ(paint.texture, c.texture) << "quality " << c.quality;
    EXPECT_EQ(paint.material, c.material) << "quality " << c.quality;
  }
  // A set outside the enum yields no texture, unlike an unknown quality, which falls back to set
  // A.
  EXPECT_TRUE(NpcStaticController::choosePaint(static_cast<Set>(5), 2, false).texture.empty());
}

TEST(PoliceSirenCycle, OffMuteSlowFastOff) {
  using Mode = PoliceSiren::Mode;
  EXPECT_EQ(PoliceSiren::next(Mode::Off), Mode::Mute);
  EXPECT_EQ(PoliceSiren::next(Mode::Mute), Mode::Slow);
  EXPECT_EQ(PoliceSiren::next(Mode::Slow), Mode::Fast);
  // The last step closes the ring, so four steps lead back to the start.
  EXPECT_EQ(PoliceSiren::next(Mode::Fast), Mode::Off);
}

}  // namespace
