#pragma once
// Makes the traffic's component types known to scene files.
namespace game::traffic {

void registerTrafficTypes();

}  // namespace game::traffic
