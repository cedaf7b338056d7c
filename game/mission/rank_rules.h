#pragma once
// The rank rules of a won mission: the rank from the lives left, the time taken and the sector
// timer, by theme and difficulty, and whether a new rank replaces the stored one.
#include <cstdint>

namespace game::mission {

class RankRules {
 public:
  struct Mission {
    int32_t theme = 0;          // 0 the car park, 1 the canals
    int32_t livesGiven = 0;     // lives at the start, by difficulty
    float timePerfect = 0.0f;   // seconds
    float timeGold = 0.0f;
  };
  struct Run {
    int32_t lives = 0;          // left at the end
    float elapsed = 0.0f;       // seconds
    bool sectorOk = true;       // no sector time ran out
    int32_t difficulty = 0;     // 0 easy, 1 normal, 2 hard
  };
  enum class Storing { Store, KeepBetter, KeepHarder };

  // 0 to 4; every won run with a life left earns at least 1. An unknown difficulty earns 0.
  static int32_t rank(const Mission& mission, const Run& run);
  // A better stored rank stays; an equal one stays when it was earned on a harder difficulty.
  static Storing storing(int32_t rank, int32_t difficulty, int32_t storedRank, int32_t storedDifficulty);
};

}  // namespace game::mission
