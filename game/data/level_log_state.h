#pragma once
// What happened to a mission, as a usage report names it.
#include <string_view>

namespace game::data {

enum class LevelLogState {
  Start = 0,
  Success = 1,
  Fail = 2,
  Cancel = 3,
  RestartOnPause = 4,
  RestartOnFail = 5,
  RestartOnSuccess = 6,
};

// The state's name as the report's query string carries it ("Start", "RestartOnFail", ...).
std::string_view levelLogStateName(LevelLogState state);

}  // namespace game::data
