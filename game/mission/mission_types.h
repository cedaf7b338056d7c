#pragma once
// Makes the mission play's components, records and enums known to scene files.

namespace game::mission {

void registerMissionTypes();

}  // namespace game::mission
