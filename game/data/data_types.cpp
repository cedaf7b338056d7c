/*
 * Registers the request component and two enums under the names scene files use.
 */
#include "game/data/data_types.h"

#include "engine/core/component_registry.h"
#include "game/data/action_name.h"
#include "game/data/level_log_state.h"
#include "game/data/background_request.h"

namespace game::data {

void registerDataTypes() {
  BackgroundRequest::registerType();
  // The names and numbers are written out by hand, so a new enumerator has to be added here too.
  engine::core::registerEnum<LevelLogState>("LevelLogState", {{"Start", 0},
                                                              {"Success", 1},
                                                              {"Fail", 2},
                                                              {"Cancel", 3},
                                                              {"RestartOnPause", 4},
                                                              {"RestartOnFail", 5},
                                                              {"RestartOnSuccess", 6}});
  // These numbers match the enumerators, which tap reports send as numbers.
  engine::core::registerEnum<ActionName>("ActionName", {{"MoreGamesButton", 0}, {"AdImage", 1}, {"Fasche", 2}});
}

}  // namespace game::data
