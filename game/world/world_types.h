#pragma once
// Makes the world presentation's components, records and enums known to scene files.
namespace game::world {

void registerWorldTypes();

}  // namespace game::world
