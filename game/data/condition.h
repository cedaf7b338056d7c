#pragma once
// The numbers of one mission: its scene suffix, lives, reference times and clock.
#include <cstdint>
#include <string>

namespace game::data {

struct Condition {
  std::string Prefix;       // scene suffix for themes whose scene name needs it, else empty
  int32_t Lifes = 0;        // lives at normal difficulty
  float TimePerfect = 0.0f; // seconds, the top rank on hard difficulty
  float TimeGold = 0.0f;    // seconds, the upper ranks
  float TimeLimit = 0.0f;   // seconds on the mission clock at the start
};

}  // namespace game::data
