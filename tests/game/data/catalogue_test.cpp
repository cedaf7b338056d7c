// The built-in catalogue: its shape, the unlock numbers and the mission times.
#include <gtest/gtest.h>

#include <string>

#include "game/data/io.h"

namespace {

using game::data::IO;

TEST(Catalogue, HasSixCarsWithTwoThemesOfEighteenAndSixMissions) {
  const char* names[] = {"Common", "Cargo", "Strong", "Rapid", "Law", "Bolt"};
  // Fatal on purpose: names has six entries and the loop runs to Car.size(), so a seventh car
  // would read past its end.
  ASSERT_EQ(IO::Car.size(), 6u);
  for (size_t i = 0; i < IO::Car.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const auto& car = IO::Car[i];
    EXPECT_EQ(car.Name, names[i]);
    // Both themes are indexed below, so a car without exactly two ends the test here instead of
    // reading out of range.
    ASSERT_EQ(car.Theme.size(), 2u);
    EXPECT_EQ(car.Theme[0].Name, "Carpark");
    EXPECT_FALSE(car.Theme[0].NameRequirePrefix);
    EXPECT_EQ(car.Theme[0].Mission.size(), 18u);
    EXPECT_EQ(car.Theme[1].Name, "Channel");
    EXPECT_TRUE(car.Theme[1].NameRequirePrefix);
    EXPECT_EQ(car.Theme[1].Mission.size(), 6u);
  }
}

TEST(Catalogue, UnlockNumbers) {
  struct Row {
    bool special;
    int carStars;
    int channelStars;
  };
  // Rows stand in catalogue order. The fifth is Law: it has a special condition, a threshold of
  // 120 stars, and a Channel that asks for 6 stars where the other cars ask for 15.
  const Row rows[] = {{false, 0, 15}, {false, 9, 15}, {false, 12, 15}, {false, 12, 15}, {true, 120, 6}, {true, 60, 15}};
  for (size_t i = 0; i < IO::Car.size(); ++i) {
    SCOPED_TRACE(IO::Car[i].Name);
    EXPECT_EQ(IO::Car[i].requireSpecialCondition, rows[i].special);
    EXPECT_EQ(IO::Car[i].requiredStars, rows[i].carStars);
    EXPECT_EQ(IO::Car[i].Theme[0].requiredStars, 0);
    EXPECT_EQ(IO::Car[i].Theme[1].requiredStars, rows[i].channelStars);
  }
}

TEST(Catalogue, EveryMissionHasItsLivesPrefixAndTwentyMinuteLimit) {
  // Channel missions share a letter in pairs: 1 and 2 have A, 3 and 4 have B, 5 and 6 have C.
  // Carpark missions have an empty prefix.
  const char* channelPrefixes[] = {"A", "A", "B", "B", "C", "C"};
  for (const auto& car : IO::Car) {
    for (const auto& mission : car.Theme[0].Mission) {
      EXPECT_EQ(mission.Prefix, "");
      EXPECT_EQ(mission.Lifes, 3);
      // The limit is in seconds: 1200 / 60 gives the twenty minutes.
      EXPECT_EQ(mission.TimeLimit, 1200.0f);
    }
    for (size_t m = 0; m < car.Theme[1].Mission.size(); ++m) {
      const auto& mission = car.Theme[1].Mission[m];
      EXPECT_EQ(mission.Prefix, channelPrefixes[m]) << car.Name << " Channel " << m + 1;
      EXPECT_EQ(mission.Lifes, 6);
      EXPECT_EQ(mission.TimeLimit, 1200.0f);
    }
  }
}

TEST(Catalogue, EveryMissionIsFasterForPerfectThanForGold) {
  for (const auto& car : IO::Car) {
    for (const auto& theme : car.Theme) {
      for (size_t m = 0; m < theme.Mission.size(); ++m) {
        // Strictly less: equal times would fail too, as no finish could then earn gold without
        // also being perfect.
        EXPECT_LT(theme.Mission[m].TimePerfect, theme.Mission[m].TimeGold) << car.Name << " " << theme.Name << " " << m + 1;
      }
    }
  }
}

// A sample that visits every car in both themes, the first and last missions and the
// outliers of the tables.
TEST(Catalogue, MissionTimes) {
  struct Row {
    int car;
    int theme;
    int mission;  // 1-based
    float perfect;
    float gold;
  };
  // Car and theme count from 0 but the mission from 1, as in the stored keys. {0, 0, 18, 125, 160}
  // is therefore Common's last Carpark mission and is read from Mission[17].
  const Row rows[] = {
      {0, 0, 1, 500, 600},  {0, 0, 2, 25, 35},     {0, 0, 18, 125, 160}, {0, 1, 1, 65, 100},
      {0, 1, 6, 90, 108},   {1, 0, 1, 22, 35},     {1, 0, 12, 135, 160}, {1, 0, 18, 55, 65},
      {1, 1, 6, 120, 150},  {2, 0, 6, 90, 105},    {2, 0, 16, 100, 125}, {2, 1, 1, 47, 67},
      {3, 0, 10, 70, 100},  {3, 0, 11, 30, 38},    {3, 1, 3, 100, 120},  {4, 0, 2, 105, 122},
      {4, 0, 17, 47, 56},   {4, 1, 5, 84, 120},    {5, 0, 14, 54, 85},   {5, 0, 18, 139, 168},
      {5, 1, 4, 85, 110},   {5, 1, 5, 67, 120},    {5, 1, 6, 80, 115},   {0, 0, 9, 35, 43},
  };
  for (const Row& r : rows) {
    const auto& condition = IO::Car[r.car].Theme[r.theme].Mission[r.mission - 1];
    SCOPED_TRACE(IO::Car[r.car].Name + " theme " + std::to_string(r.theme) + " mission " + std::to_string(r.mission));
    // Exact comparison of floats works here because whole numbers of this size have no rounding
    // error.
    EXPECT_EQ(condition.TimePerfect, r.perfect);
    EXPECT_EQ(condition.TimeGold, r.gold);
  }
}

}  // namespace
