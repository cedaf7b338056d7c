// The selection's scene name and the rules that lock cars and themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "data_fixture.h"
#include "engine/core/log.h"

namespace {

using engine::core::LogCapture;
using game::data::IO;

class StateTest : public parking::testing::DataFixture {
 protected:
  // The stored selection counts cars and missions from 1 and themes from 0, so car 2 is Cargo. The
  // lock functions count cars from 0, where Cargo is 1.
  void select(int car, int theme, int mission) {
    IO::State::setLoadCar(car);
    IO::State::setLoadTheme(theme);
    IO::State::setLoadMission(mission);
  }
  // Three stars per mission in catalogue order until `stars` are stored.
  void giveStars(int stars, int firstCar = 0) {
    // `stars` is passed on by reference and used up along the way. Every call starts again at the
    // first mission, so giveStars(9) after giveStars(8) brings the total to 9 rather than adding
    // 9.
    for (size_t c = firstCar; c < IO::Car.size() && stars > 0; ++c) {
      for (int t = 0; t < 2 && stars > 0; ++t) giveThemeStars(static_cast<int>(c), t, stars);
    }
  }
  void giveThemeStars(int car, int theme, int& stars) {
    const auto& missions = IO::Car[car].Theme[theme].Mission;
    for (size_t m = 1; m <= missions.size() && stars > 0; ++m) {
      // Eight stars become ranks 3, 3 and 2 on missions 1 to 3.
      int rank = std::min(stars, 3);
      IO::Ranking::setRank(IO::Car[car].Name, theme, static_cast<int>(m), rank, 1);
      stars -= rank;
    }
  }
};

// In theme 0 the scene is named after the car. In theme 1 the mission decides, whatever the car: 1
// and 2 give Channel_A, 3 and 4 Channel_B, 5 and 6 Channel_C.
TEST_F(StateTest, SceneOfTheSelection) {
  struct Row {
    int car, theme, mission;
    const char* scene;
  };
  const Row rows[] = {
      {1, 0, 1, "Carpark_Common"}, {2, 0, 7, "Carpark_Cargo"}, {6, 0, 18, "Carpark_Bolt"},
      {3, 1, 4, "Channel_B"},      {1, 1, 1, "Channel_A"},     {4, 1, 2, "Channel_A"},
      {5, 1, 5, "Channel_C"},      {6, 1, 6, "Channel_C"},
  };
  LogCapture log;
  for (const Row& r : rows) {
    select(r.car, r.theme, r.mission);
    EXPECT_EQ(IO::State::getLoadString(), r.scene) << r.car << "/" << r.theme << "/" << r.mission;
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StateTest, SelectionOutsideTheCatalogueIsClampedWithAWarning) {
  struct Row {
    int car, theme, mission;
    const char* scene;
  };
  // Car 9 becomes 6 and car -3 becomes 1. The mission limit depends on the clamped theme: 7 is
  // valid in the car park, but in theme 1 it falls back to 6 and gives Channel_C.
  const Row rows[] = {
      {0, 0, 0, "Carpark_Common"},  // a fresh store before the first start wrote its defaults
      {9, 0, 1, "Carpark_Bolt"},
      {-3, 1, 3, "Channel_B"},
      {2, 7, 99, "Channel_C"},
      {2, -1, 5, "Carpark_Cargo"},
      {1, 1, 7, "Channel_C"},
      {INT32_MIN, 1, INT32_MAX, "Channel_C"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.car) + "/" + std::to_string(r.theme) + "/" + std::to_string(r.mission));
    select(r.car, r.theme, r.mission);
    // Opened after select(), so it holds only what getLoadString logs: a single warning, even for
    // rows with two values out of range.
    LogCapture log;
    EXPECT_EQ(IO::State::getLoadString(), r.scene);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::core::LogLevel::Warning);
    EXPECT_TRUE(log.contains("outside the catalogue"));
    EXPECT_EQ(store_.getInt("_io_LC", -99), r.car) << "the stored selection is left as it is";
  }
}

TEST_F(StateTest, FirstCarAndFirstThemesAreNeverLocked) {
  EXPECT_FALSE(IO::State::carLockState(0));
  // A negative index counts as unlocked, unlike an index past the last car, which is locked.
  EXPECT_FALSE(IO::State::carLockState(-1));
  for (int car = 0; car < 6; ++car) EXPECT_FALSE(IO::State::themeLockState(car, 0)) << car;
}

// Cargo opens at 9 stars on Common and Strong at 12 on Cargo; each limit is tested one star below
// and then exactly.
TEST_F(StateTest, CarUnlocksWithThePreviousCarsStars) {
  giveStars(8);
  EXPECT_TRUE(IO::State::carLockState(1));
  giveStars(9);
  EXPECT_FALSE(IO::State::carLockState(1));
  EXPECT_TRUE(IO::State::carLockState(2)) << "Strong needs Cargo's stars, not Common's";
  // Starting at car 1 puts these stars on Cargo and leaves Common's as they were.
  giveStars(11, 1);
  EXPECT_TRUE(IO::State::carLockState(2));
  giveStars(12, 1);
  EXPECT_FALSE(IO::State::carLockState(2));
  EXPECT_TRUE(IO::State::carLockState(3));
}

TEST_F(StateTest, ChannelUnlocksWithTheCarsCarparkStars) {
  IO::Ranking::setRank("Common", 1, 1, 3, 1);  // stars in the Channel itself do not count
  for (int m = 1; m <= 4; ++m) IO::Ranking::setRank("Common", 0, m, 3, 1);
  // Four missions at 3 and one at 2 make 14, still locked. Raising mission 5 to rank 4 takes the
  // sum over the limit.
  IO::Ranking::setRank("Common", 0, 5, 2, 1);
  EXPECT_TRUE(IO::State::themeLockState(0, 1));
  IO::Ranking::setRank("Common", 0, 5, 4, 1);
  EXPECT_FALSE(IO::State::themeLockState(0, 1));

  // The limit differs by car: Law, index 4, is still locked with 5 stars and opens with 6.
  IO::Ranking::setRank("Law", 0, 1, 3, 1);
  IO::Ranking::setRank("Law", 0, 2, 2, 1);
  EXPECT_TRUE(IO::State::themeLockState(4, 1));
  IO::Ranking::setRank("Law", 0, 3, 1, 1);
  EXPECT_FALSE(IO::State::themeLockState(4, 1));
}

TEST_F(StateTest, CarsAndThemesOutsideTheCatalogueAreLocked) {
  // The six cars have indices 0 to 5, so 6 is the first one past the end.
  EXPECT_TRUE(IO::State::carLockState(6));
  EXPECT_TRUE(IO::State::themeLockState(0, 2));
  EXPECT_TRUE(IO::State::themeLockState(6, 1));
}

TEST_F(StateTest, LawUnlocksWithTwelveCardsOrOneHundredTwentyStars) {
  store_.setInt("sys_sct", 12);
  EXPECT_TRUE(IO::State::specialCondState("Law"));
  // Eleven cards stay stored for the rest of the test, so from here on only the stars can meet the
  // condition.
  store_.setInt("sys_sct", 11);
  EXPECT_FALSE(IO::State::specialCondState("Law"));
  // The sum runs over all cars: 120 stars take 40 missions at three each, laid out in catalogue
  // order.
  giveStars(119);
  EXPECT_FALSE(IO::State::specialCondState("Law"));
  giveStars(120);
  EXPECT_TRUE(IO::State::specialCondState("Law"));
}

TEST_F(StateTest, BoltUnlocksWithSixtyStarsAndOtherCarsHaveNoSpecialCondition) {
  // Twenty cards would be enough for Law, so the refusal that follows shows that Bolt looks at
  // stars alone.
  store_.setInt("sys_sct", 20);
  EXPECT_FALSE(IO::State::specialCondState("Bolt"));
  giveStars(59);
  EXPECT_FALSE(IO::State::specialCondState("Bolt"));
  giveStars(60);
  EXPECT_TRUE(IO::State::specialCondState("Bolt"));
  // Both conditions are met by now, 20 cards and 60 stars, yet "law" is refused: names are
  // compared with their case.
  for (const char* name : {"Common", "Cargo", "Strong", "Rapid", "law", ""}) {
    EXPECT_FALSE(IO::State::specialCondState(name)) << name;
  }
}

}  // namespace
