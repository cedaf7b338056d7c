#pragma once
// Makes the autopilot's component types known to scene files.
namespace game::autopilot {

void registerAutopilotTypes();

}  // namespace game::autopilot
