// The rank book: keys, reads that create missing keys, star sums, reset and repair.
#include <gtest/gtest.h>

#include <string>

#include "data_fixture.h"
#include "engine/core/log.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::data::IO;

// Each test gets a new fixture and with it an empty store_, which is why the tests can compare the
// total number of keys exactly.
class RankingTest : public parking::testing::DataFixture {};

TEST_F(RankingTest, SetRankStoresRankAndDifficultyUnderDecimalKeys) {
  struct Row {
    const char* car;
    int theme, mission;
    const char* key;
  };
  // Two-digit missions are in the sample because the number is written without padding: mission 10
  // is "Cargo_0_10" and mission 1 is "Common_0_1".
  const Row rows[] = {
      {"Cargo", 0, 10, "Cargo_0_10"}, {"Common", 0, 1, "Common_0_1"}, {"Bolt", 1, 6, "Bolt_1_6"}, {"Law", 0, 18, "Law_0_18"}};
  for (const Row& r : rows) {
    IO::Ranking::setRank(r.car, r.theme, r.mission, 2, 1);
    EXPECT_EQ(store_.getInt(r.key, -1), 2) << r.key;
    EXPECT_EQ(store_.getInt(std::string(r.key) + "_d", -1), 1) << r.key;
  }
  // Four missions with a rank key and a "_d" key each make 8, so neither setRank nor the boot has
  // written anything else.
  EXPECT_EQ(store_.all().size(), 8u);
}

// setRank is a plain write: rank 1 replaces rank 4, and difficulty 0 replaces 2. A caller that
// wants to keep the best result has to compare before calling.
TEST_F(RankingTest, SetRankOverwritesWithoutComparing) {
  IO::Ranking::setRank("Rapid", 1, 2, 4, 2);
  IO::Ranking::setRank("Rapid", 1, 2, 1, 0);
  EXPECT_EQ(IO::Ranking::getMissionRank("Rapid", 1, 2), 1);
  EXPECT_EQ(IO::Ranking::getMissionDifficulty("Rapid", 1, 2), 0);
}

// These getters write as well as read. A missing key is stored as 0, and rank and difficulty are
// handled separately, so one mission can give two warnings.
TEST_F(RankingTest, ReadingAMissingKeyCreatesItWithOneWarning) {
  LogCapture log;
  EXPECT_EQ(IO::Ranking::getMissionRank("Common", 0, 1), 0);
  EXPECT_TRUE(store_.hasKey("Common_0_1"));
  EXPECT_EQ(IO::Ranking::getMissionDifficulty("Common", 0, 1), 0);
  EXPECT_TRUE(store_.hasKey("Common_0_1_d"));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "[IO]: Requested key not found: Common_0_1");
  EXPECT_EQ(log.lines()[1].text, "[IO]: Requested key not found: Common_0_1_d");

  // The first reads created both keys, so the same calls now find them and log nothing.
  log.clear();
  EXPECT_EQ(IO::Ranking::getMissionRank("Common", 0, 1), 0);
  EXPECT_EQ(IO::Ranking::getMissionDifficulty("Common", 0, 1), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RankingTest, StoredValuesAreReadBack) {
  store_.setInt("Strong_1_3", 4);
  store_.setInt("Strong_1_3_d", 2);
  LogCapture log;
  EXPECT_EQ(IO::Ranking::getMissionRank("Strong", 1, 3), 4);
  EXPECT_EQ(IO::Ranking::getMissionDifficulty("Strong", 1, 3), 2);
  EXPECT_TRUE(log.lines().empty());
}

// For the sums a rank counts as 0 to 3 stars. Rank 4 is a valid stored value but still adds only
// 3.
TEST_F(RankingTest, StarSumsClampEveryRankAndCreateNoKeys) {
  EXPECT_EQ(IO::Ranking::getTotalRank(), 0);
  store_.setInt("Cargo_0_1", 4);
  store_.setInt("Cargo_0_2", 3);
  store_.setInt("Cargo_0_18", 1);
  // 4 counts as 3, so the sum is 3 + 3 + 1 = 7.
  EXPECT_EQ(IO::Ranking::getThemeRank("Cargo", 0), 7);
  store_.setInt("Cargo_0_3", -2);
  store_.setInt("Cargo_0_4", 9);
  // -2 counts as 0 and 9 as 3: 7 + 0 + 3 = 10.
  EXPECT_EQ(IO::Ranking::getThemeRank("Cargo", 0), 10);
  store_.setInt("Cargo_1_6", 2);
  store_.setInt("Cargo_1_7", 3);  // beyond the Channel's six missions
  store_.setInt("Cargo_0_19", 3);
  EXPECT_EQ(IO::Ranking::getThemeRank("Cargo", 1), 2);
  // Carpark's 10 plus the Channel's 2. Missions 19 and 7 lie past the catalogue's counts and add
  // nothing.
  EXPECT_EQ(IO::Ranking::getOverallRank("Cargo"), 12);
  store_.setInt("Bolt_1_1", 3);
  EXPECT_EQ(IO::Ranking::getTotalRank(), 15);
  // These are the nine keys set above. The sums look at many more missions, but unlike the single
  // getters they leave missing keys missing.
  EXPECT_EQ(store_.all().size(), 9u);
}

// An unknown car name is summed over 18 and 6 missions, so "Ghost_0_19" and "Ghost_1_7" are
// ignored and 3 + 2 = 5 remains.
TEST_F(RankingTest, NamesOutsideTheCatalogueUseTheFirstCarsMissionCounts) {
  EXPECT_EQ(IO::Ranking::getOverallRank("Ghost"), 0);
  store_.setInt("Ghost_0_18", 3);
  store_.setInt("Ghost_0_19", 3);
  store_.setInt("Ghost_1_6", 2);
  store_.setInt("Ghost_1_7", 2);
  EXPECT_EQ(IO::Ranking::getThemeRank("Ghost", 0), 3);
  EXPECT_EQ(IO::Ranking::getOverallRank("Ghost"), 5);
  // The total goes through the catalogue's cars only, so Ghost's stars don't reach it.
  EXPECT_EQ(IO::Ranking::getTotalRank(), 0);
  EXPECT_EQ(IO::Ranking::getThemeRank("Ghost", 2), 0) << "a theme outside the catalogue has no stars";
}

TEST_F(RankingTest, TheLargestSums) {
  for (const auto& car : IO::Car) {
    for (int t = 0; t < 2; ++t) {
      for (size_t m = 1; m <= car.Theme[t].Mission.size(); ++m) IO::Ranking::setRank(car.Name, t, static_cast<int>(m), 4, 2);
    }
  }
  // Every rank is stored as 4 and counts as 3: 18 * 3 = 54, 6 * 3 = 18, together 72 for a car and
  // 6 * 72 = 432 for all.
  EXPECT_EQ(IO::Ranking::getThemeRank("Law", 0), 54);
  EXPECT_EQ(IO::Ranking::getThemeRank("Law", 1), 18);
  EXPECT_EQ(IO::Ranking::getOverallRank("Law"), 72);
  EXPECT_EQ(IO::Ranking::getTotalRank(), 432);
}

TEST_F(RankingTest, ResetZeroesEveryKeyInCatalogueOrderAndLogsEach) {
  store_.setInt("Common_0_1", 4);
  store_.setInt("Bolt_1_6_d", 2);
  LogCapture log;
  IO::Ranking::RankRESET();
  // Six cars with 24 missions and two keys each: 6 * 24 * 2 = 288. Only the rank key is logged,
  // which gives 144 lines.
  EXPECT_EQ(store_.all().size(), 288u);
  for (const auto& [key, value] : store_.all()) EXPECT_EQ(value, 0) << key;
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 144u);
  EXPECT_EQ(lines.front().text, "[IO]: KEY 'Common_0_1' WAS RESET TO 0[UNPLAYED].");
  EXPECT_EQ(lines.front().level, LogLevel::Warning);
  EXPECT_EQ(lines[18].text, "[IO]: KEY 'Common_1_1' WAS RESET TO 0[UNPLAYED].");
  EXPECT_EQ(lines[24].text, "[IO]: KEY 'Cargo_0_1' WAS RESET TO 0[UNPLAYED].");
  EXPECT_EQ(lines.back().text, "[IO]: KEY 'Bolt_1_6' WAS RESET TO 0[UNPLAYED].");
}

TEST_F(RankingTest, PatchingAFreshStoreCreatesEveryKey) {
  LogCapture log;
  IO::Ranking::checkPatchedMissions();
  EXPECT_EQ(store_.all().size(), 288u);
  auto lines = log.lines();
  // On an empty store each mission is repaired twice, rank first and then difficulty, so the lines
  // come in pairs.
  ASSERT_EQ(lines.size(), 288u);
  EXPECT_EQ(lines[0].text, "[IO]: Mission 'Common_0_1' patched.");
  EXPECT_EQ(lines[1].text, "[IO]: Missing difficulty state on 'Common_0_1' fixed.");
  EXPECT_EQ(lines.back().text, "[IO]: Missing difficulty state on 'Bolt_1_6' fixed.");

  log.clear();
  // A second pass finds every key present and no negative rank, so patching can be repeated
  // without effect.
  IO::Ranking::checkPatchedMissions();
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(RankingTest, PatchingRepairsNegativeRanksAndMissingDifficulties) {
  // The reset fills in all keys, so only the damage done below is left to repair. It runs before
  // the capture starts, which keeps its own 144 warnings out of the comparison.
  IO::Ranking::RankRESET();
  store_.setInt("Common_0_5", -2);
  store_.setInt("Rapid_1_2", 4);
  store_.setInt("Rapid_1_2_d", -1);
  store_.deleteKey("Law_0_11_d");
  EXPECT_EQ(IO::Ranking::getThemeRank("Common", 0), 0);

  LogCapture log;
  IO::Ranking::checkPatchedMissions();
  // Repairs follow catalogue order, Common before Law. Rapid's difficulty of -1 gives no line: a
  // difficulty is repaired only when its key is missing, a rank also when it is negative.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"[IO]: Mission 'Common_0_5' patched.",
                                                   "[IO]: Missing difficulty state on 'Law_0_11' fixed."}));
  // The default -9 is stored nowhere, so a missing key can't pass for a repaired 0 or the kept -1.
  EXPECT_EQ(store_.getInt("Common_0_5", -9), 0);
  EXPECT_EQ(store_.getInt("Rapid_1_2", -9), 4);
  EXPECT_EQ(store_.getInt("Rapid_1_2_d", -9), -1) << "a present difficulty is left as it is";
  EXPECT_EQ(store_.getInt("Law_0_11_d", -9), 0);
}

}  // namespace
