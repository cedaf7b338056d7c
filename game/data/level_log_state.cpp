/*
 * Maps each mission state to the fixed text used for it in usage reports.
 */
#include "game/data/level_log_state.h"

namespace game::data {

std::string_view levelLogStateName(LevelLogState state) {
  switch (state) {
    case LevelLogState::Start: return "Start";
    case LevelLogState::Success: return "Success";
    case LevelLogState::Fail: return "Fail";
    case LevelLogState::Cancel: return "Cancel";
    case LevelLogState::RestartOnPause: return "RestartOnPause";
    case LevelLogState::RestartOnFail: return "RestartOnFail";
    case LevelLogState::RestartOnSuccess: return "RestartOnSuccess";
  }
  // Reached only by a value cast from outside the enumerators; having no default label lets
  // compilers warn about a state without a case.
  return "Unknown";
}

}  // namespace game::data
