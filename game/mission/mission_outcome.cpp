/*
 * Keeps the result of the last mission in one set of static fields; a win, a failure and a reset
 * each write all of them, so no value of an earlier run is left over.
 */
#include "game/mission/mission_outcome.h"

#include <cstdio>
#include <utility>

namespace game::mission {

void MissionOutcome::setWon(int32_t rank, int32_t lives, float elapsedSeconds) {
  result_ = Result::Won;
  rank_ = rank;
  lives_ = lives;
  elapsed_ = elapsedSeconds;
  reason_.clear();
}

void MissionOutcome::setFailed(std::string reason) {
  result_ = Result::Failed;
  rank_ = 0;
  lives_ = 0;
  elapsed_ = 0.0f;
  reason_ = std::move(reason);
}

void MissionOutcome::setUnplayable(std::string reason) {
  // setFailed() also sets the result to Failed, so Unplayable has to be written after it.
  setFailed(std::move(reason));
  result_ = Result::Unplayable;
}

void MissionOutcome::reset() {
  result_ = Result::None;
  rank_ = 0;
  lives_ = 0;
  elapsed_ = 0.0f;
  reason_.clear();
}

std::string MissionOutcome::line() {
  switch (result_) {
    case Result::Won: {
      char time[32];
      // One decimal, rounded: 75.26 prints as 75.3.
      std::snprintf(time, sizeof time, "%.1f", static_cast<double>(elapsed_));
      return "result: won rank=" + std::to_string(rank_) + " lives=" + std::to_string(lives_) + " time=" + time;
    }
    case Result::Failed: return "result: failed reason=" + reason_;
    case Result::None:
    case Result::Unplayable: break;
  }
  return {};
}

}  // namespace game::mission
