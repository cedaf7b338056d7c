/*
 * Grades a finished run and compares the grade with a stored one, working from the arguments
 * alone. Theme and difficulty pick a row of three conditions, firstOf takes the strictest one that
 * holds, and a run that meets none falls back on its lives.
 */
#include "game/mission/rank_rules.h"

#include <cmath>

namespace game::mission {

namespace {

int32_t firstOf(bool rank4, bool rank3, bool rank2) { return rank4 ? 4 : (rank3 ? 3 : (rank2 ? 2 : 0)); }

}  // namespace

int32_t RankRules::rank(const Mission& m, const Run& r) {
  const int32_t L = r.lives;
  const int32_t LB = m.livesGiven;
  const float E = r.elapsed;
  const bool S = r.sectorOk;
  const bool gold = E <= m.timeGold;
  int32_t rank = 0;
  if (m.theme == 0) {
    switch (r.difficulty) {
      // With 5 lives given, rank 4 needs all 5 and S, rank 3 needs 3, and rank 2 needs 2, as 5 / 3
      // is rounded up.
      case 0: rank = firstOf(L == LB && S, L >= LB - 2, L >= static_cast<int32_t>(std::ceil(LB / 3.0f))); break;
      case 1: rank = firstOf(L == LB && gold && S, L >= LB - 1 && gold, L >= LB - 1 || gold); break;
      case 2: rank = firstOf(L == 1 && E <= m.timePerfect && S, L == 1 && gold && S, L == 1 && (gold || S)); break;
      default: return 0;
    }
  } else {
    switch (r.difficulty) {
      case 0: rank = firstOf(L >= LB - 2 && S, L >= LB - 6, L >= 2); break;
      case 1: rank = firstOf(L >= LB - 2 && gold && S, L >= LB - 4 && gold, L >= 2 || gold); break;
      case 2: rank = firstOf(L >= 2 && E <= m.timePerfect && S, L >= 2 && gold && S, L >= 1 && (gold || S)); break;
      default: return 0;
    }
  }
  return rank == 0 && L >= 1 ? 1 : rank;
}

RankRules::Storing RankRules::storing(int32_t rank, int32_t difficulty, int32_t storedRank, int32_t storedDifficulty) {
  if (rank < storedRank) return Storing::KeepBetter;
  if (rank == storedRank && difficulty < storedDifficulty) return Storing::KeepHarder;
  // Equal rank and equal difficulty end here, so a repeated result replaces the stored one.
  return Storing::Store;
}

}  // namespace game::mission
