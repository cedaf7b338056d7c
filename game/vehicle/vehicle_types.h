#pragma once
// Makes the player car's components, records and enums known to scene files.
namespace game::vehicle {

void registerVehicleTypes();

}  // namespace game::vehicle
