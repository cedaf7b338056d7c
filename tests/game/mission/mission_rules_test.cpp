// The level run's plain rules, without a scene: the sector timer, the mission clock, the reasons
// the result dialogs give and when a new rank is stored.
#include <gtest/gtest.h>

#include <vector>

#include "game/mission/mission_clock.h"
#include "game/mission/rank_rules.h"
#include "game/mission/result_dialogs.h"
#include "game/mission/sector_timer.h"

namespace {

using game::mission::MissionClock;
using game::mission::RankRules;
using game::mission::ResultDialogs;
using game::mission::SectorTimer;

// The times are passed in by hand. A timer of 10 seconds begun at 100 ends at 110, so each case
// expects 110 minus `now`, held at zero once that has passed.
TEST(SectorTimerRules, CountsDownFromItsStartAndStaysFailedOnceItRanOut) {
  SectorTimer timer;
  timer.begin(10.0f, 100.0f);
  struct Case { float now; float current; int shown; bool failed; };
  for (Case c : {Case{100.0f, 10.0f, 10, false}, {102.5f, 7.5f, 8, false}, {103.5f, 6.5f, 6, false},
                 {109.9f, 0.1f, 0, false}, {110.0f, 0.0f, 0, true}, {130.0f, 0.0f, 0, true}}) {
    SCOPED_TRACE(c.now);
    // All cases tick the same timer, so they must stay in rising order of time: the failure set at
    // 110 has to last until 130. At 109.9 the display already reads 0 but the timer has not
    // failed, because failing follows the exact time left and not the rounded seconds.
    timer.tick(c.now);
    EXPECT_NEAR(timer.current, c.current, 1e-4f);
    EXPECT_EQ(timer.shownSeconds(), c.shown);  // halves round to even
    EXPECT_EQ(timer.failed, c.failed);
  }
  // A failed timer neither runs again nor recovers when the next section starts.
  timer.begin(10.0f, 200.0f);
  timer.tick(201.0f);
  EXPECT_TRUE(timer.failed);
  EXPECT_FALSE(timer.running());
}

TEST(SectorTimerRules, StoppedTimerKeepsWhatWasLeft) {
  SectorTimer timer;
  timer.begin(8.0f, 0.0f);
  timer.tick(3.0f);
  timer.stop();
  // This tick lies well past the end at 8, so it would fail a timer that was still running.
  timer.tick(20.0f);
  EXPECT_FLOAT_EQ(timer.current, 5.0f);
  EXPECT_FALSE(timer.failed);
}

TEST(MissionClockRules, RemainingAndElapsedTimeFromTheStartOfTheRun) {
  const MissionClock clock(120.0f, 4.0f);
  EXPECT_FLOAT_EQ(clock.remaining(4.0f), 120.0f);
  EXPECT_FLOAT_EQ(clock.remaining(34.0f), 90.0f);
  // Unlike remaining(), elapsed() takes the time left and not the current time: 120 - 90 = 30.
  EXPECT_FLOAT_EQ(clock.elapsed(90.0f), 30.0f);
  EXPECT_FALSE(MissionClock::outOfTime(clock.remaining(123.9f)));
  // The run starts at 4 and ends at 124, where exactly zero is left, and zero already counts as
  // out of time.
  EXPECT_TRUE(MissionClock::outOfTime(clock.remaining(124.0f)));
}

TEST(ResultDialogRules, ReasonsListWhatEndedOrSpoiledTheRun) {
  using O = ResultDialogs::Outcome;
  auto failed = [](int lives, bool stuck) {
    O o;
    o.failedShown = true;
    o.lives = lives;
    o.livesGiven = 3;
    o.stuck = stuck;
    return o;
  };
  auto won = [](int lives, bool goldMissed, bool sectorFailed) {
    O o;
    o.victoryShown = true;
    o.lives = lives;
    o.livesGiven = 3;
    o.goldMissed = goldMissed;
    o.sectorFailed = sectorFailed;
    return o;
  };
  struct Case { O outcome; std::vector<size_t> texts; const char* name; };
  // The lists are compared in order. Being stuck replaces the text for no lives left, and a run
  // that failed with 2 of 3 lives gets no text for the lost one.
  const Case cases[] = {
      {failed(0, false), {3}, "out of lives"},
      {failed(0, true), {6}, "stuck"},
      {failed(2, false), {}, "out of time"},
      {won(3, false, false), {}, "flawless"},
      {won(2, true, true), {5, 4, 2}, "everything missed"},
      {won(3, false, true), {2}, "sector time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResultDialogs::reasonTexts(c.outcome), c.texts);
  }
  // Stuck is reported even with lives left; time is the answer when neither of the other two
  // reasons holds.
  EXPECT_STREQ(ResultDialogs::failureReason(true, 2), "stuck");
  EXPECT_STREQ(ResultDialogs::failureReason(false, 0), "lives");
  EXPECT_STREQ(ResultDialogs::failureReason(false, 1), "time");
}

TEST(RankRules, UnknownDifficultyEarnsNothingAndEveryOtherWinWithALifeEarnsAStar) {
  const RankRules::Mission carpark{0, 3, 25.0f, 35.0f};
  const RankRules::Mission canals{1, 6, 65.0f, 100.0f};
  for (const RankRules::Mission& m : {carpark, canals}) {
    SCOPED_TRACE(m.theme);
    // The last value is the difficulty. 3 lies outside the known 0 to 2 and gives rank 0, though
    // the other values equal those that earn a star below.
    EXPECT_EQ(RankRules::rank(m, {1, 900.0f, false, 3}), 0);
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
      // Only the lower bound is checked, so the exact rank may differ between missions and
      // difficulties.
      EXPECT_GE(RankRules::rank(m, {1, 900.0f, false, difficulty}), 1);
    }
  }
}

}  // namespace
